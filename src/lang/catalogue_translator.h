#pragma once

#include <QTranslator>

// Routes every qsTr()/tr() text through the catalogue lookup, so that views
// write qsTr("Dashboard") and a change of locale is one engine retranslate().
class CatalogueTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
