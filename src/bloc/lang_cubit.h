#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The application-wide holder of the locale (its text form, "en_US", "ar_AE", ...).
class LangCubit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString locale READ locale NOTIFY stateChanged)
    Q_PROPERTY(bool rightToLeft READ isRightToLeft NOTIFY stateChanged)
public:
    enum class Kind { LangInitial, LangUpdateState };

    // Starts from the catalogue's current locale.
    explicit LangCubit(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString locale() const { return m_locale; }
    bool isRightToLeft() const;

    // Emits the new locale, then makes it the catalogue's current locale. The
    // shell re-translates every open view on catalogueLocaleChanged.
    void onUpdateLanguage(const QString &locale);

signals:
    void stateChanged();
    void catalogueLocaleChanged(const QString &locale);

private:
    Kind m_kind = Kind::LangInitial;
    QString m_locale;
};
