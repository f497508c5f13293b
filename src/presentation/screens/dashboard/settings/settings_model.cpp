/*
 * Builds the fixed privacy rows and a generic list model that shows QML rows of role-name-to-value
 * maps. Role numbers start at Qt::UserRole + 1 and follow the order of the names given at
 * construction. setRows either patches rows in place or resets the whole model.
 */
#include "presentation/screens/dashboard/settings/settings_model.h"

QList<SettingsModel> SettingsModel::privacyList()
{
    const QString arrow = QStringLiteral("arrow");
    return {
        {QStringLiteral("2FA Withdrawals"),
         QStringLiteral("Enable biometric or passcode authentication when withdrawing from your korvalent."), arrow},
        {QStringLiteral("Change Passcode"), QStringLiteral("Change the passcode used to log in to the app."), arrow},
        {QStringLiteral("Change Password"), QStringLiteral("Change the password for your app account."), arrow},
    };
}

SettingsRowsModel::SettingsRowsModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

// A list of the same size is updated in place. For example, if the third of four rows changes only
// its "on", just dataChanged for row 2 is emitted and countChanged stays silent. Any change of
// size resets the model and announces the new count.
void SettingsRowsModel::setRows(QList<QVariantMap> rows)
{
    // The same rows again update in place, so that a delegate keeps its focus when
    // only its values change.
    if (rows.size() == m_rows.size()) {
        for (int i = 0; i < int(rows.size()); ++i) {
            if (rows.at(i) == m_rows.at(i))
                continue;
            m_rows[i] = rows.at(i);
            emit dataChanged(index(i), index(i));
        }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

QVariantMap SettingsRowsModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap();
}

int SettingsRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SettingsRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Qt::UserRole + 1 maps to the first role name, + 2 to the second, and so on. Any role outside
    // that span yields an invalid QVariant.
    const int at = role - (Qt::UserRole + 1);
    if (at < 0 || at >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(at)));
}

QHash<int, QByteArray> SettingsRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}
