/*
 * Feeds the news grid. NewsViewModel asks the repository for the list and writes each good answer
 * both to its bloc, which records whether a list exists, and to NewsListModel, whose rows the
 * cards read. Ages are not stored: NewsListModel works each one out from the article's date and
 * its clock on every read, and refreshAges makes the views read them again. The grid's columns and
 * cell aspect follow Design's window width, and NewsState hands QML the registered view model.
 */
#include "presentation/screens/dashboard/news/news_view_model.h"

#include "app_shell.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "responsive.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNews, "korvalent.news")

NewsListModel::NewsListModel(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

void NewsListModel::setArticles(const QList<NewsModel> &articles)
{
    // The size is taken before the reset so that countChanged fires only when the number of rows
    // differs.
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows = articles;
    endResetModel();
    if (before != int(m_rows.size()))
        emit countChanged();
}

void NewsListModel::refreshAges()
{
    // Only the age role is announced, so views re-read ages without rebuilding cards; an empty
    // list would give an invalid range.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {AgeRole});
}

QString NewsListModel::ageOf(const NewsModel &article) const
{
    bool ok = false;
    const QString age = Utils::getNewsDifferenceDate(article.date, m_clock(), &ok);
    // A date of another form shows no age rather than a wrong one.
    return ok ? age : QString();
}

int NewsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NewsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const NewsModel &article = m_rows.at(index.row());
    switch (role) {
    case TitleRole: return article.title;
    case AgeRole: return ageOf(article);
    case ImageUrlRole: return article.imageUrl;
    case NewsUrlRole: return article.newsUrl;
    default: return {};
    }
}

QHash<int, QByteArray> NewsListModel::roleNames() const
{
    return {{TitleRole, "title"}, {AgeRole, "age"}, {ImageUrlRole, "imageUrl"}, {NewsUrlRole, "newsUrl"}};
}

NewsViewModel::NewsViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_newsListBloc(std::nullopt, [this] { emit newsListChanged(); }),
      m_articles(new NewsListModel(this))
{
    connect(Design::instance(), &Design::changed, this, &NewsViewModel::gridChanged);
}

int NewsViewModel::columnsFor(qreal windowWidth)
{
    // A width of 2058 or more gives 3 columns; below that, Responsive::isMobile picks 1 or 2.
    if (windowWidth >= 2058)
        return 3;
    return Responsive::isMobile(windowWidth) ? 1 : 2;
}

qreal NewsViewModel::cellAspectFor(qreal windowWidth)
{
    return windowWidth >= 2058 ? 4.2 : 4.7;
}

int NewsViewModel::columns() const
{
    return columnsFor(Design::instance()->windowWidth());
}

qreal NewsViewModel::cellAspect() const
{
    return cellAspectFor(Design::instance()->windowWidth());
}

void NewsViewModel::getNewsList()
{
    if (!m_repository)
        return;
    // Each showing of the page asks again; the cards it shows meanwhile are aged anew.
    m_articles->refreshAges();
    // A handle of 0 means no dialog was shown, and only a nonzero handle is closed later.
    const int loading = isLoaded() ? 0 : Utils::showLoading();
    m_repository->customersApi()->getNewsData(this, [this, loading](NewsResponse answer) {
        if (answer.failed) {
            // The articles already shown stay; a first load shows the empty card.
            if (!isLoaded()) {
                m_articles->setArticles({});
                // This stores an empty list rather than none, so the page counts as loaded and the
                // next call shows no loading dialog.
                m_newsListBloc.onUpdateData(QList<NewsModel>());
            }
            m_articles->refreshAges();
            // Only a transport failure carries the connection text; other failures pass an empty
            // text.
            Toasts::error(
                answer.transportFailure ? Localization::i18n(QStringLiteral("Please check your connection and try again."))
                                        : QString());
        } else {
            m_articles->setArticles(answer.data);
            m_newsListBloc.onUpdateData(answer.data);
        }
        if (loading)
            Utils::closeLoading(loading);
        emit answerHandled();
    });
}

void NewsViewModel::setClock(std::function<QDateTime()> clock)
{
    m_articles->setClock(std::move(clock));
    // Cards already shown are aged again against the new clock at once.
    m_articles->refreshAges();
}

bool NewsViewModel::openArticle(int row)
{
    const std::optional<QList<NewsModel>> &list = m_newsListBloc.data();
    // The bloc's list is written together with the list model, so a card's row names the same
    // article here.
    if (!list || row < 0 || row >= list->size())
        return false;
    return Utils::launchURL(list->at(row).newsUrl);
}

NewsState::NewsState(QObject *parent) : QObject(parent)
{
    m_viewModel = AppShell::registeredViewModel<NewsViewModel>();
}
