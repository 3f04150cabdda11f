#pragma once

#include "services/ServiceContracts.h"

#include <QString>

#include <memory>

// The framework's resource service: menu resources of a system.
namespace ResourceServer {

using namespace Contracts;

class ResourceServerPortType
{
public:
    static constexpr const char *IID = "{08E45933-64DD-BFBC-A3FF-9493EE040876}";
    virtual ~ResourceServerPortType() = default;
    virtual ArrayOfResources queryHql(const QString &in0) = 0;
    virtual std::shared_ptr<Resources> findObjectBykey(const QString &in0) = 0;
    // "delete" on the wire.
    virtual void delete_(const QString &in0) = 0;
    virtual ArrayOfResources getAll() = 0;
    virtual ArrayOfResources findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                                    const anyType2booleanMap &in1) = 0;
    virtual void add(const std::shared_ptr<Resources> &in0) = 0;
    virtual void add1(const QString &in0, const QString &in1, const QString &in2, const QString &in3,
                      const QString &in4) = 0;
};

// The contract bound to an invocation object: with UseWSDL the WSDL at Addr
// (service "ResourceServer", port "ResourceServerHttpPort"), otherwise the
// endpoint Addr. Without an invocation object the contract gets its own.
std::shared_ptr<ResourceServerPortType> GetResourceServerPortType(bool UseWSDL, const QString &Addr,
                                                                  Soap::THTTPRIO *HTTPRIO = nullptr);

// The service's registrations, made once.
const Soap::Registry &registration();

} // namespace ResourceServer
