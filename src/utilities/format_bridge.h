#pragma once

#include "core/number.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The formatting helpers for views. Numbers arrive as QVariant: a Number that a
// view model handed out passes through untouched and keeps its kind; a plain
// JavaScript number is an integer when it reaches C++ as int/qlonglong and a real
// as double. JavaScript turns 12.0 into 12, so a view model that must show an
// integral real as "12.0" exposes QVariant::fromValue(Number) or the text itself.
// A value that is not a number gives the empty text.
class FormatBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON
public:
    explicit FormatBridge(QObject *parent = nullptr);

    static std::optional<Number> toNumber(const QVariant &value);

    Q_INVOKABLE QString plainNumberText(const QVariant &value) const;
    Q_INVOKABLE QString getBalanceFraction(const QVariant &value, const QString &coinCode) const;
    Q_INVOKABLE QString formatNumberFiat(const QVariant &value) const;
    // The truncated real written as a number's text.
    Q_INVOKABLE QString truncateNumbersResult(const QVariant &value) const;
    Q_INVOKABLE QString formatNumber(const QVariant &value) const;
    Q_INVOKABLE QString formatNumberCoinPrice(const QVariant &value) const;
    Q_INVOKABLE QString numberToTextFormat(const QVariant &value) const;
    Q_INVOKABLE QString formatNumberToTextIntl(const QVariant &value) const;

    Q_INVOKABLE QString formatDateText(const QString &dayKey) const;
    Q_INVOKABLE QString getCorrectWordingTitle(int day) const;
    Q_INVOKABLE QString getTimingFormat(const QDateTime &dateTime) const;
    Q_INVOKABLE QString getMonthName(const QDateTime &dateTime) const;
    Q_INVOKABLE QString getNewsDifferenceDate(const QString &publicationTime) const;

    Q_INVOKABLE QString formatAddress(const QString &address) const;
    Q_INVOKABLE QString removeUrls(const QString &text) const;
    Q_INVOKABLE QString getImageForTransaction(const QString &category) const;
};
