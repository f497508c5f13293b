#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One row of the preferences or privacy section. Title and subtitle are catalogue
// keys; the tag names what the row shows at its end.
struct SettingsModel {
    QString title;
    QString subtitle;
    // "arrow-preferredLanguage", "arrow-preferredCurrency" or "arrow".
    QString tag;

    // The fixed rows of the privacy and security section.
    static QList<SettingsModel> privacyList();
    bool operator==(const SettingsModel &) const = default;
};

// One legal page, by its English title (a catalogue key).
struct LegalModel {
    QString title;
    bool operator==(const LegalModel &) const = default;
};

// One fiat currency the user can prefer.
struct PreferredCurrencyModel {
    QString name;
    bool isSelected = false;
    bool operator==(const PreferredCurrencyModel &) const = default;
};

// The two-step withdrawal switch: "1" on, "0" off, "null" before the session was read.
struct SwitcherEnableModel {
    QString value = QStringLiteral("null");
    bool operator==(const SwitcherEnableModel &) const = default;
};

// The rows a settings list shows, each a map from role name to value. Every new
// list replaces the rows as a whole, as each emission of its cell brings a new list.
class SettingsRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by SettingsViewModel.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    explicit SettingsRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The row's map, empty out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};
