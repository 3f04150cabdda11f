#include "services/ApplicationServer.h"

namespace ApplicationServer {

namespace {

class Port : public ApplicationServerPortType
{
public:
    explicit Port(Soap::THTTPRIO *rio, bool useWsdl, const QString &addr)
        : m_binding(rio, useWsdl, addr, QStringLiteral("ApplicationServer"),
                    QStringLiteral("ApplicationServerHttpPort"), Registration()) {}

    std::shared_ptr<Application_> findObjectBykey(const QString &in0) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectBykey"),
                                [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
        return Soap::ReadRecord<Application_>(r.result, Registration());
    }
    ArrayOfApplication getAll() override
    {
        auto r = m_binding.call(QStringLiteral("getAll"));
        return Soap::ReadArray<Application_>(r.result, Registration());
    }
    ArrayOfApplication findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                              const anyType2booleanMap &in1) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectsByCondition"),
                                [&](Soap::RequestWriter &w) { WriteCondition(w, in0, in1); });
        return Soap::ReadArray<Application_>(r.result, Registration());
    }

private:
    Soap::Binding m_binding;
};

} // namespace

const Soap::Registry &Registration()
{
    static const Soap::Registry reg =
        ServiceRegistry(ApplicationServerPortType::IID, QStringLiteral("application.server.brudel"), true);
    return reg;
}

std::shared_ptr<ApplicationServerPortType> GetApplicationServerPortType(bool UseWSDL, const QString &Addr,
                                                                        Soap::THTTPRIO *HTTPRIO)
{
    return std::make_shared<Port>(HTTPRIO, UseWSDL, Addr);
}

} // namespace ApplicationServer
