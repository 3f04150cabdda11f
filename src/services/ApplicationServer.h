#pragma once

#include "services/ServiceContracts.h"

#include <QString>

#include <memory>

// The framework's application service: the systems known to the framework.
namespace ApplicationServer {

using namespace Contracts;

class ApplicationServerPortType
{
public:
    static constexpr const char *IID = "{0029F8C3-8BDC-D0C8-4050-B098110D9355}";
    virtual ~ApplicationServerPortType() = default;
    virtual std::shared_ptr<Application_> findObjectBykey(const QString &in0) = 0;
    virtual ArrayOfApplication getAll() = 0;
    virtual ArrayOfApplication findObjectsByCondition(const std::shared_ptr<ConditionBlock> &in0,
                                                      const anyType2booleanMap &in1) = 0;
};

// The contract bound to an invocation object: with UseWSDL the WSDL at Addr
// (service "ApplicationServer", port "ApplicationServerHttpPort"), otherwise
// the endpoint Addr. Without an invocation object the contract gets its own.
std::shared_ptr<ApplicationServerPortType> GetApplicationServerPortType(bool UseWSDL, const QString &Addr,
                                                                        Soap::THTTPRIO *HTTPRIO = nullptr);

// The service's registrations, made once.
const Soap::Registry &registration();

} // namespace ApplicationServer
