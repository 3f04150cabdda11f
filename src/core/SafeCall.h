#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

// Runs a handler so that its failure never crosses the Qt event loop: an
// exception is shown in an error box captioned "提示" and the program goes on.
// Returns false when the handler failed.
bool runGuarded(const std::function<void()> &handler);

namespace SafeCallDetail {

// Wraps a handler into a functor taking exactly the arguments the handler
// declares, so that QObject::connect drops the signal's surplus ones as usual.
template <typename Function>
struct Guard : Guard<decltype(&Function::operator())> {};

template <typename Class, typename Result, typename... Args>
struct Guard<Result (Class::*)(Args...) const> {
    template <typename Function>
    static auto wrap(Function function)
    {
        return [function = std::move(function)](Args... args) {
            runGuarded([&] { function(std::forward<Args>(args)...); });
        };
    }
};

template <typename Class, typename Result, typename... Args>
struct Guard<Result (Class::*)(Args...)> {
    template <typename Function>
    static auto wrap(Function function)
    {
        return [function = std::move(function)](Args... args) mutable {
            runGuarded([&] { function(std::forward<Args>(args)...); });
        };
    }
};

template <typename Class, typename Result, typename... Args, typename Receiver>
auto wrapMember(Receiver *receiver, Result (Class::*handler)(Args...))
{
    return [receiver, handler](Args... args) { runGuarded([&] { (receiver->*handler)(std::forward<Args>(args)...); }); };
}

template <typename Class, typename Result, typename... Args, typename Receiver>
auto wrapMember(Receiver *receiver, Result (Class::*handler)(Args...) const)
{
    return [receiver, handler](Args... args) { runGuarded([&] { (receiver->*handler)(std::forward<Args>(args)...); }); };
}

} // namespace SafeCallDetail

// Connects a signal to a handler run through runGuarded. The handler is a
// member function of the receiver or a callable (the receiver is then its
// context); it gets the signal's arguments it declares, as with connect.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return QObject::connect(sender, signal, receiver, SafeCallDetail::wrapMember(receiver, handler));
    else
        return QObject::connect(sender, signal, receiver, SafeCallDetail::Guard<Handler>::wrap(std::move(handler)));
}
