/*
 * Writes `text` into the target's text property once the component is complete and a target is
 * set. It writes again on each change of target, on each write of text, and on completion.
 */
#include "presentation/common_widgets/held_text.h"

#include <QVariant>

HeldText::HeldText(QObject *parent) : QObject(parent) {}

void HeldText::setTarget(QObject *target)
{
    if (target == m_target)
        return;
    m_target = target;
    apply();
    emit targetChanged();
}

void HeldText::setText(const QString &text)
{
    const bool changed = text != m_text;
    m_text = text;
    apply();
    if (changed)
        emit textChanged();
}

void HeldText::componentComplete()
{
    m_complete = true;
    apply();
}

void HeldText::apply()
{
    if (!m_complete || !m_target)
        return;
    if (m_target->property("text").toString() != m_text)
        m_target->setProperty("text", m_text);
}
