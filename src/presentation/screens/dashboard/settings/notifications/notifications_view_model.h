#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/session.h"
#include "presentation/screens/dashboard/settings/settings_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Repository;

// One switch of the notification card.
struct NotificationsModel {
    // Catalogue keys.
    QString title;
    std::optional<QString> description;
    bool enabled = false;
    // The row's place, 0 to 3.
    int id = 0;
    bool operator==(const NotificationsModel &) const = default;
};

// The notification card's four switches. Each card makes its own; it lives as
// long as the card. The switches show the positions the backend last confirmed:
// a flip takes visible effect only when the backend accepts it, and answers that
// cross (a late acceptance, an early refusal) settle on what the backend holds.
// Each request carries the confirmed positions, the flips still waiting for their
// answer and its own flip; a flip the backend refused travels in no request sent
// after the refusal.
class NotificationsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsRowsModel *rows READ rows CONSTANT)
public:
    static constexpr int allNotifications = 0;
    static constexpr int news = 1;
    static constexpr int promotions = 2;
    static constexpr int priceChanges = 3;

    // Without a repository the card takes the shell's and reads the held session.
    explicit NotificationsViewModel(QObject *parent = nullptr);
    explicit NotificationsViewModel(Repository *repository, QObject *parent = nullptr);

    // The profile parameter a row stands for; empty for "All Notifications".
    static QString parameterOf(int id);

    const QList<NotificationsModel> &notificationsList() const { return m_notificationsList; }
    const QList<NotificationsModel> &shown() const { return m_notificationsBloc.data(); }
    SettingsRowsModel *rows() const { return m_rows; }

    // The starting positions, from the session's three profile parameters.
    void updateNotificationSwitchers(const Session &session);
    // The user gave row `id` the position `value`; sends the three flags at once.
    Q_INVOKABLE void enableDisableNotification(bool value, int id);

signals:
    // Every answer, after it has been applied (tests wait on it).
    void answerHandled(bool accepted);

private:
    struct Flags {
        bool news = false;
        bool promotions = false;
        bool priceChanges = false;
    };
    // One flip waiting for its answer.
    struct Flip {
        int request = 0;
        int id = 0;
        bool value = false;
    };

    static Flags applied(Flags flags, const Flip &flip);
    // The confirmed positions with the flips still in flight that the confirmed
    // request did not carry yet, in the order they were made.
    Flags intended() const;
    static void applyFlags(QList<NotificationsModel> &rows, const Flags &flags);
    void emitList();
    // The rows at the positions the backend last confirmed.
    void emitConfirmed();
    void refreshRows();

    Repository *m_repository;
    QList<NotificationsModel> m_notificationsList;
    GenericBloc<QList<NotificationsModel>> m_notificationsBloc;
    SettingsRowsModel *m_rows;
    // What the backend last agreed to (the session's positions before that), and
    // the request that carried it (0: the session's).
    Flags m_confirmed;
    int m_confirmedRequest = 0;
    int m_lastRequest = 0;
    // Flips not answered yet, oldest first.
    QList<Flip> m_inFlight;
};
