#pragma once

#include <QString>

#include <stdexcept>

// A text or date that cannot be converted: a date text with a part that is not a
// number, or a day that does not exist in its month.  The message is Thai so that a
// window can show it as it is.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
