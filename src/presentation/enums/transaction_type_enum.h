#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How a Send dialog was opened. The lower-case keys are the names the text form
// prints; the capitalised aliases are for QML, which reaches only those.
namespace TransactionTypeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransactionType)
enum class TransactionType {
    send,
    receive,
    internalcontacts,
    externalcontacts,
    Send = send,
    Receive = receive,
    InternalContacts = internalcontacts,
    ExternalContacts = externalcontacts,
};
Q_ENUM_NS(TransactionType)
} // namespace TransactionTypeEnum

using TransactionType = TransactionTypeEnum::TransactionType;

// "TransactionTypeEnum.send".
inline QString enumText(TransactionType value)
{
    switch (value) {
    case TransactionType::receive:
        return QStringLiteral("TransactionTypeEnum.receive");
    case TransactionType::internalcontacts:
        return QStringLiteral("TransactionTypeEnum.internalcontacts");
    case TransactionType::externalcontacts:
        return QStringLiteral("TransactionTypeEnum.externalcontacts");
    case TransactionType::send:
        break;
    }
    return QStringLiteral("TransactionTypeEnum.send");
}
