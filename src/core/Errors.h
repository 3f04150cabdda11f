#pragma once

#include <QString>
#include <stdexcept>

// An error that reaches the user: its text is what the error box shows.
class CoderError : public std::runtime_error
{
public:
    explicit CoderError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Text of any exception, for the error box.
inline QString errorText(const std::exception &e)
{
    if (auto ce = dynamic_cast<const CoderError *>(&e))
        return ce->message();
    return QString::fromLocal8Bit(e.what());
}
