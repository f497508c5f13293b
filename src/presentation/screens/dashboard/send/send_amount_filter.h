#pragma once

#include <QString>

// What the Send dialog's amount field keeps of a text typed or pasted into it.
namespace SendAmountFilter {
// The pattern, chosen by the currency's name: "usdt" and "usdc" (any case) allow
// 2 decimals, every other name 10.
QString pattern(const QString &currencyName);
// The part of text that the pattern keeps (empty when nothing matches from its start).
QString filter(const QString &text, const QString &currencyName);
} // namespace SendAmountFilter
