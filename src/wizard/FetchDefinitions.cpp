#include "wizard/FetchDefinitions.h"

FetchDefinition FetchArrays::Row(int r)
{
    FetchDefinition d;
    d.StaticData = StaticData[r - 1].get();
    d.Service = services[r - 1].get();
    d.DicCode = &dicCodes[r - 1];
    d.FetchMode = &FetchModes[r - 1];
    return d;
}

void FetchArrays::give(int r, TPrototypeUse &item) const
{
    item.StaticData = StaticData[r - 1];
    item.Service = services[r - 1];
    item.DicCode = dicCodes[r - 1];
    item.FetchMode = FetchModes[r - 1];
}

bool fetchesData(const QString &showType)
{
    return showType == QStringLiteral("下拉框") || showType == QStringLiteral("树形菜单文本框");
}

QString fetchDefinitionFault(const TPrototypeUse &item, bool required)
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
