#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/screens/dashboard/news/news_model.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Repository;

// The articles the news grid shows. An article's age is worked out against the
// clock whenever a card asks for it: a list kept through failed reloads must not
// go on saying "5 minutes ago" for hours.
class NewsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by NewsViewModel.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles { TitleRole = Qt::UserRole + 1, AgeRole, ImageUrlRole, NewsUrlRole };

    explicit NewsListModel(QObject *parent = nullptr);

    void setArticles(const QList<NewsModel> &articles);
    // Every card shown works its age out again (the page is shown, an answer came).
    void refreshAges();
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString ageOf(const NewsModel &article) const;

    QList<NewsModel> m_rows;
    std::function<QDateTime()> m_clock;
};

// The news page's state: the last list of articles. One instance lives in the
// service locator until the next reset, so a second visit shows the last list at
// once while the new one loads.
class NewsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through NewsState.")
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY newsListChanged)
    Q_PROPERTY(NewsListModel *articles READ articles CONSTANT)
    Q_PROPERTY(int columns READ columns NOTIFY gridChanged)
    Q_PROPERTY(qreal cellAspect READ cellAspect NOTIFY gridChanged)
    Q_PROPERTY(qreal rowGap READ rowGap CONSTANT)
    Q_PROPERTY(qreal horizontalInset READ horizontalInset CONSTANT)
    Q_PROPERTY(qreal pictureHeight READ pictureHeight CONSTANT)
    Q_PROPERTY(qreal titleWidth READ titleWidth CONSTANT)
public:
    explicit NewsViewModel(Repository *repository, QObject *parent = nullptr);

    // The grid's geometry for a window width in logical pixels.
    static int columnsFor(qreal windowWidth);
    static qreal cellAspectFor(qreal windowWidth);

    bool isLoaded() const { return m_newsListBloc.data().has_value(); }
    const std::optional<QList<NewsModel>> &newsList() const { return m_newsListBloc.data(); }
    NewsListModel *articles() const { return m_articles; }
    int columns() const;
    qreal cellAspect() const;
    qreal rowGap() const { return 50; }
    qreal horizontalInset() const { return 16; }
    qreal pictureHeight() const { return 200; }
    qreal titleWidth() const { return 265; }

    // Asks for the list; the first load since this view model was made shows the
    // loading dialog. Returns at once.
    Q_INVOKABLE void getNewsList();
    // Opens the article's page, as an https address only.
    Q_INVOKABLE bool openArticle(int row);

    // The clock the ages are measured against; tests pin it.
    void setClock(std::function<QDateTime()> clock);

signals:
    void newsListChanged();
    void gridChanged();
    // Each answer once it has been applied (tests wait on it).
    void answerHandled();

private:
    Repository *m_repository;
    GenericBloc<std::optional<QList<NewsModel>>> m_newsListBloc;
    NewsListModel *m_articles;
};

// The news page's way to the registered view model.
class NewsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NewsViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit NewsState(QObject *parent = nullptr);
    NewsViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<NewsViewModel> m_viewModel;
};
