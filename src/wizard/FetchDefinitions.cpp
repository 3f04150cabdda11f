#include "wizard/FetchDefinitions.h"

FetchDefinition TFetchArrays::Row(int r)
{
    FetchDefinition d;
    d.StaticData = StaticData[r - 1].get();
    d.Service = Services[r - 1].get();
    d.DicCode = &DicCodes[r - 1];
    d.FetchMode = &FetchModes[r - 1];
    return d;
}

void TFetchArrays::Give(int r, TPrototypeUse &item) const
{
    item.StaticData = StaticData[r - 1];
    item.Service = Services[r - 1];
    item.DicCode = DicCodes[r - 1];
    item.FetchMode = FetchModes[r - 1];
}

bool FetchesData(const QString &ShowType)
{
    return ShowType == QStringLiteral("下拉框") || ShowType == QStringLiteral("树形菜单文本框");
}

QString FetchDefinitionFault(const TPrototypeUse &item, bool required)
{
    switch (item.FetchMode) {
    case FetchStatic:
        if (item.StaticData->Count() == 0)
            return QStringLiteral("行取数方式为静态取数，但是没有定义键值！");
        break;
    case FetchDynamic:
        if (item.Service->Service.isEmpty())
            return QStringLiteral("行取数方式为动态取数，但是没有定义service！");
        if (item.Service->KeyField.isEmpty())
            return QStringLiteral("行取数方式为动态取数，但是没有定义key！");
        if (item.Service->ValueField.isEmpty())
            return QStringLiteral("行取数方式为动态取数，但是没有定义value！");
        break;
    case FetchDictionary:
        if (item.DicCode.isEmpty() && item.Service->ValueField.isEmpty())
            return QStringLiteral("行取数方式为数据字典，但是没有定义数据字典编码！");
        break;
    default:
        if (required)
            return QStringLiteral("行必须定义取数！");
        break;
    }
    return QString();
}
