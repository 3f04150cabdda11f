#include "services/ApplicationServer.h"

namespace ApplicationServer {

namespace {

class Port : public ApplicationServerPortType
{
public:
    explicit Port(Soap::THTTPRIO *rio, bool useWsdl, const QString &addr)
        : m_binding(rio, useWsdl, addr, QStringLiteral("ApplicationServer"),
                    QStringLiteral("ApplicationServerHttpPort"), registration()) {}

    std::shared_ptr<Application_> findObjectBykey(const QString &in0) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectBykey"),
                                [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
        return Soap::readRecord<Application_>(r.result, registration());
    }
    ArrayOfApplication getAll() override
    {
        auto r = m_binding.call(QStringLiteral("getAll"));
        return Soap::readArray<Application_>(r.result, registration());
    }
    ArrayOfApplication findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                              const anyType2booleanMap &in1) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectsByCondition"),
                                [&](Soap::RequestWriter &w) { writeCondition(w, in0, in1); });
        return Soap::readArray<Application_>(r.result, registration());
    }

private:
    Soap::Binding m_binding;
};

} // namespace

const Soap::Registry &registration()
{
    static const Soap::Registry reg =
        serviceRegistry(ApplicationServerPortType::IID, QStringLiteral("application.server.brudel"), true);
    return reg;
}

std::shared_ptr<ApplicationServerPortType> GetApplicationServerPortType(bool UseWSDL, const QString &Addr,
                                                                        Soap::THTTPRIO *HTTPRIO)
{
    return std::make_shared<Port>(HTTPRIO, UseWSDL, Addr);
}

} // namespace ApplicationServer
