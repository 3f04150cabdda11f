#include "services/ApplicationServer.h"

namespace ApplicationServer {

namespace {

class Port : public ApplicationServerPortType
{
public:
    Port(Soap::THTTPRIO *rio, std::unique_ptr<Soap::THTTPRIO> own)
        : m_rio(rio), m_own(std::move(own)) {}

    std::shared_ptr<Application_> findObjectBykey(const QString &in0) override
    {
        auto r = Soap::Invoke(*m_rio, Registration(), QStringLiteral("findObjectBykey"),
                              [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
        return Soap::ReadRecord<Application_>(r.result, Registration());
    }
    ArrayOfApplication getAll() override
    {
        auto r = Soap::Invoke(*m_rio, Registration(), QStringLiteral("getAll"), {});
        return Soap::ReadArray<Application_>(r.result, Registration());
    }
    ArrayOfApplication findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                              const anyType2booleanMap &in1) override
    {
        auto r = Soap::Invoke(*m_rio, Registration(), QStringLiteral("findObjectsByCondition"),
                              [&](Soap::RequestWriter &w) { WriteCondition(w, in0, in1); });
        return Soap::ReadArray<Application_>(r.result, Registration());
    }

private:
    Soap::THTTPRIO *m_rio;
    std::unique_ptr<Soap::THTTPRIO> m_own;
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
    auto own = Soap::Bind(HTTPRIO, UseWSDL, Addr, QStringLiteral("ApplicationServer"), QStringLiteral("ApplicationServerHttpPort"));
    return std::make_shared<Port>(HTTPRIO, std::move(own));
}

} // namespace ApplicationServer
