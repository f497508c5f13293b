#include "presentation/screens/dashboard/settings/notifications/notifications_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "utilities/api_utils.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "korvalent.notifications")

namespace {

bool isOn(const std::optional<ParametersModelNum> &parameter)
{
    const std::optional<Number> value = SessionDetails::valueOf(parameter);
    return value && value->toDouble() == 1;
}

ApiUtils::Json flagField(const QString &name, bool on)
{
    return ApiUtils::makeField(QStringLiteral("notifications"), name, on ? 1 : 0);
}

} // namespace

NotificationsViewModel::NotificationsViewModel(QObject *parent)
    : NotificationsViewModel(AppShell::repository(), parent)
{
    if (SessionCubit *cubit = AppShell::sessionCubit(); cubit && cubit->sessionPtr())
        updateNotificationSwitchers(cubit->session());
}

NotificationsViewModel::NotificationsViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_notificationsList{
          {QStringLiteral("All Notifications"), std::nullopt, false, allNotifications},
          {QStringLiteral("News"),
           QStringLiteral("Enable this to receive the latest updates and insights on the fintech industry and your "
                          "app features."),
           false, news},
          {QStringLiteral("Promotions"),
           QStringLiteral("Enable this to get exclusive offers and discounts from your app and its partners."), false,
           promotions},
          {QStringLiteral("Price Changes"),
           QStringLiteral("Enable this to be notified of any changes in the prices of your products or services."),
           false, priceChanges},
      },
      m_notificationsBloc({}, [this] { refreshRows(); }),
      m_rows(new SettingsRowsModel({"title", "description", "on", "rowId"}, this))
{
}

QString NotificationsViewModel::parameterOf(int id)
{
    switch (id) {
    case news: return QStringLiteral("news_notifications");
    case promotions: return QStringLiteral("promotions_notifications");
    case priceChanges: return QStringLiteral("price_changes_notifications");
    default: return QString();
    }
}

void NotificationsViewModel::updateNotificationSwitchers(const Session &session)
{
    emitList();
    Flags flags;
    if (session.details) {
        flags.news = isOn(session.details->newsNotifications);
        flags.promotions = isOn(session.details->promotionsNotifications);
        flags.priceChanges = isOn(session.details->priceChangesNotifications);
    }
    m_confirmed = flags;
    if (flags.news && flags.promotions && flags.priceChanges) {
        for (NotificationsModel &row : m_notificationsList)
            row.enabled = true;
        emitList();
        return;
    }
    const std::pair<int, bool> rows[] = {{news, flags.news}, {promotions, flags.promotions},
                                         {priceChanges, flags.priceChanges}};
    for (const auto &[id, on] : rows) {
        if (!on)
            continue;
        m_notificationsList[id].enabled = true;
        emitList();
    }
}

void NotificationsViewModel::enableDisableNotification(bool value, int id)
{
    if (id < allNotifications || id > priceChanges)
        return;
    const Flip flip{m_lastRequest + 1, id, value};
    // The rows stand for what the backend will hold once the flips in flight are
    // accepted; this flip goes on top of them. Only the flips that were refused
    // are left out, so the user is never sent a change they were told failed.
    const Flags sent = applied(intended(), flip);
    applyFlags(m_notificationsList, sent);
    if (!m_repository)
        return;
    m_lastRequest = flip.request;
    m_inFlight.append(flip);
    const int request = flip.request;
    m_repository->authenticationApi()->enableNotification(
        flagField(parameterOf(news), sent.news), flagField(parameterOf(priceChanges), sent.priceChanges),
        flagField(parameterOf(promotions), sent.promotions), this, [this, sent, request](MainAppResponse answer) {
            m_inFlight.removeIf([request](const Flip &f) { return f.request == request; });
            const bool accepted = answer.isSuccess();
            // Each request carries all three flags and the backend takes them in the
            // order they were sent, so it holds those of the newest accepted one; an
            // older acceptance answered late changes nothing, as the newer request
            // already carried its flip.
            if (accepted && request > m_confirmedRequest) {
                m_confirmed = sent;
                m_confirmedRequest = request;
                // The held session follows, so that a card made later starts from these positions.
                if (answer.session.details) {
                    if (SessionCubit *cubit = AppShell::sessionCubit())
                        cubit->onUpdateSession(std::make_shared<const Session>(answer.session));
                }
            }
            if (answer.hasStatus(0)) {
                Toasts::show(answer.transportFailure
                                         ? Localization::i18n(
                                               QStringLiteral("Please check your connection and try again."))
                                         // No catalogue entry: shown in English in every locale.
                                         : QStringLiteral("Error updating notification settings"),
                                     ToastKind::error);
            }
            // A refused flip leaves the rows at once, even while other flips are in
            // flight, so that the next flip does not send it again; once every answer
            // is in, the rows stand where the backend confirmed.
            applyFlags(m_notificationsList, intended());
            if (accepted || answer.hasStatus(0))
                emitConfirmed();
            emit answerHandled(accepted);
        });
}

NotificationsViewModel::Flags NotificationsViewModel::applied(Flags flags, const Flip &flip)
{
    switch (flip.id) {
    case allNotifications: flags = Flags{flip.value, flip.value, flip.value}; break;
    case news: flags.news = flip.value; break;
    case promotions: flags.promotions = flip.value; break;
    case priceChanges: flags.priceChanges = flip.value; break;
    default: break;
    }
    return flags;
}

NotificationsViewModel::Flags NotificationsViewModel::intended() const
{
    Flags flags = m_confirmed;
    for (const Flip &flip : m_inFlight) {
        if (flip.request > m_confirmedRequest)
            flags = applied(flags, flip);
    }
    return flags;
}

void NotificationsViewModel::applyFlags(QList<NotificationsModel> &rows, const Flags &flags)
{
    rows[news].enabled = flags.news;
    rows[promotions].enabled = flags.promotions;
    rows[priceChanges].enabled = flags.priceChanges;
    rows[allNotifications].enabled = flags.news && flags.promotions && flags.priceChanges;
}

void NotificationsViewModel::emitList()
{
    m_notificationsBloc.onUpdateData(m_notificationsList);
}

void NotificationsViewModel::emitConfirmed()
{
    QList<NotificationsModel> rows = m_notificationsList;
    applyFlags(rows, m_confirmed);
    m_notificationsBloc.onUpdateData(rows);
}

void NotificationsViewModel::refreshRows()
{
    QList<QVariantMap> rows;
    for (const NotificationsModel &row : m_notificationsBloc.data()) {
        rows.append({{QStringLiteral("title"), row.title},
                     {QStringLiteral("description"), row.description.value_or(QString())},
                     {QStringLiteral("on"), row.enabled},
                     {QStringLiteral("rowId"), row.id}});
    }
    m_rows->setRows(std::move(rows));
}
