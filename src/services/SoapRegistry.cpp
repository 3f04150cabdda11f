#include "services/SoapClient.h"

#include "core/Errors.h"
#include "core/Ini.h"

namespace Soap {

void Registry::registerInterface(const QString &guid, const Contract &contract)
{
    m_guid = guid;
    m_contract = contract;
}

void Registry::registerXsClass(const QString &typeName, const QString &xmlName, const QString &nsSuffix,
                               bool wholeNamespace)
{
    m_types.insert(typeName, TypeEntry{xmlName, nsSuffix, wholeNamespace});
}

void Registry::registerExternalPropName(const QString &typeName, const QString &propName,
                                        const QString &xmlName)
{
    m_propNames.insert(typeName + QLatin1Char('.') + propName, xmlName);
}

QString Registry::xmlName(const QString &typeName) const
{
    auto it = m_types.constFind(typeName);
    if (it == m_types.constEnd())
        throw CoderError(QStringLiteral("未注册的类型：") + typeName);
    return it->xmlName;
}

QString Registry::namespaceOf(const QString &suffix, const QString &domain)
{
    return QStringLiteral("http://") + suffix + QLatin1Char('.') + domain;
}

QString Registry::typeNamespace(const QString &typeName, const QString &domain) const
{
    auto it = m_types.constFind(typeName);
    if (it == m_types.constEnd())
        throw CoderError(QStringLiteral("未注册的类型：") + typeName);
    return it->whole ? it->ns : namespaceOf(it->ns, domain);
}

QString Registry::contractNamespace(const QString &domain) const
{
    return namespaceOf(m_contract.namespaceSuffix, domain);
}

QString Registry::propXmlName(const QString &typeName, const QString &propName) const
{
    return m_propNames.value(typeName + QLatin1Char('.') + propName, propName);
}

QString Registry::typeOfXmlName(const QString &xmlName) const
{
    for (auto it = m_types.constBegin(); it != m_types.constEnd(); ++it)
        if (it->xmlName == xmlName)
            return it.key();
    return QString();
}

QString serviceDomain()
{
    const QString domain = ReadIniValue(QStringLiteral("server"), QStringLiteral("domain"));
    if (domain.isEmpty())
        throw CoderError(QStringLiteral("config.ini中没有设置domain！"));
    return domain;
}

} // namespace Soap
