#include "services/ResourceServer.h"

namespace ResourceServer {

namespace {

class Port : public ResourceServerPortType
{
public:
    explicit Port(Soap::THTTPRIO *rio, bool useWsdl, const QString &addr)
        : m_binding(rio, useWsdl, addr, QStringLiteral("ResourceServer"), QStringLiteral("ResourceServerHttpPort"),
                    registration()) {}

    ArrayOfResources queryHql(const QString &in0) override
    {
        auto r = m_binding.call(QStringLiteral("queryHql"),
                                [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
        return Soap::readArray<Resources>(r.result, registration());
    }
    std::shared_ptr<Resources> findObjectBykey(const QString &in0) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectBykey"),
                                [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
        return Soap::readRecord<Resources>(r.result, registration());
    }
    void delete_(const QString &in0) override
    {
        m_binding.call(QStringLiteral("delete"),
                       [&](Soap::RequestWriter &w) { w.string(QStringLiteral("in0"), in0); });
    }
    ArrayOfResources getAll() override
    {
        auto r = m_binding.call(QStringLiteral("getAll"));
        return Soap::readArray<Resources>(r.result, registration());
    }
    ArrayOfResources findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                            const anyType2booleanMap &in1) override
    {
        auto r = m_binding.call(QStringLiteral("findObjectsByCondition"),
                                [&](Soap::RequestWriter &w) { writeCondition(w, in0, in1); });
        return Soap::readArray<Resources>(r.result, registration());
    }
    void add(const std::shared_ptr<Resources> &in0) override
    {
        m_binding.call(QStringLiteral("add"), [&](Soap::RequestWriter &w) {
            w.record(QStringLiteral("in0"), in0.get(), QStringLiteral("Resources"));
        });
    }
    void add1(const QString &in0, const QString &in1, const QString &in2, const QString &in3,
              const QString &in4) override
    {
        m_binding.call(QStringLiteral("add1"), [&](Soap::RequestWriter &w) {
            // Empty texts still travel, so every parameter keeps its place.
            w.string(QStringLiteral("in0"), in0);
            w.string(QStringLiteral("in1"), in1);
            w.string(QStringLiteral("in2"), in2);
            w.string(QStringLiteral("in3"), in3);
            w.string(QStringLiteral("in4"), in4);
        });
    }

private:
    Soap::Binding m_binding;
};

} // namespace

const Soap::Registry &registration()
{
    static const Soap::Registry reg =
        serviceRegistry(ResourceServerPortType::IID, QStringLiteral("resource.server.brudel"), false);
    return reg;
}

std::shared_ptr<ResourceServerPortType> GetResourceServerPortType(bool UseWSDL, const QString &Addr,
                                                                  Soap::THTTPRIO *HTTPRIO)
{
    return std::make_shared<Port>(HTTPRIO, UseWSDL, Addr);
}

} // namespace ResourceServer
