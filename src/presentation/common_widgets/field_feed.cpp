#include "presentation/common_widgets/field_feed.h"

#include <QQmlProperty>

FieldFeedView::FieldFeedView(QObject *parent) : QObject(parent) {}

FieldFeed *FieldFeedView::feed() const
{
    return m_feed;
}

void FieldFeedView::setFeed(FieldFeed *feed)
{
    if (feed == m_feed)
        return;
    if (m_feed)
        disconnect(m_feed, nullptr, this, nullptr);
    m_feed = feed;
    if (m_feed)
        connect(m_feed, &FieldFeed::replaced, this, &FieldFeedView::show);
    emit feedChanged();
}

void FieldFeedView::setField(QQuickItem *field)
{
    if (field == m_field)
        return;
    m_field = field;
    emit fieldChanged();
}

void FieldFeedView::show(const QString &text, int caretPosition)
{
    if (!m_field)
        return;
    // Written as QML writes an assignment: a binding the text had gives way, as it
    // does to typing.
    QQmlProperty(m_field, QStringLiteral("text")).write(text);
    QQmlProperty(m_field, QStringLiteral("cursorPosition")).write(caretPosition);
}
