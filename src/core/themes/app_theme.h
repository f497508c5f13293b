/*
 * Exposes a fixed light theme to QML as constant properties backed by four palette colours and a
 * font name, with several properties sharing one member.
 */
#pragma once

#include "core/constants/my_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The light theme, the only one in force.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary MEMBER m_primary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER m_primary CONSTANT)
    Q_PROPERTY(QColor outline MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor surfaceTint MEMBER m_surfaceTint CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor iconColor MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor pageBackground MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER m_white CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily CONSTANT)
    Q_PROPERTY(bool dark READ dark CONSTANT)
public:
    explicit AppTheme(QObject *parent = nullptr) : QObject(parent) {}
    // Always false: no dark variant exists in this class.
    bool dark() const { return false; }

private:
    // Backs primary and secondary alike, so both read the same purple.
    QColor m_primary = Colors::primaryPurple500;
    // Backs outline, textColor and iconColor together.
    QColor m_text = Colors::neutralGrey900;
    QColor m_surfaceTint = Colors::neutralGrey50;
    // Backs both pageBackground and appBarBackground.
    QColor m_white = Colors::white;
    QString m_fontFamily = QStringLiteral("Inter");
};
