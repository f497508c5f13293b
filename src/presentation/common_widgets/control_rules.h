#pragma once

#include "core/constants/app_styles.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The layout rules of the shared controls that depend on the window's size
// class or on the catalogue's locale. Right-to-left is chosen by the locale text
// alone ("ar_AE", "ur_PK"); every property follows a resize or a language change.
class ControlRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)
    // The held session's user name; follows every change of the session.
    Q_PROPERTY(QString heldUserName READ sessionUserName NOTIFY sessionChanged)
    Q_PROPERTY(bool serviceCardFillsWidth READ serviceCardFillsWidth NOTIFY localeChanged)
    Q_PROPERTY(bool headerShowsMenuButton READ headerShowsMenuButton NOTIFY layoutChanged)
    Q_PROPERTY(qreal headerHorizontalPadding READ headerHorizontalPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal headerVerticalPadding READ headerVerticalPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal avatarLeftMargin READ avatarLeftMargin NOTIFY layoutChanged)
    Q_PROPERTY(qreal avatarRightMargin READ avatarRightMargin NOTIFY layoutChanged)
    Q_PROPERTY(qreal searchBoxWidth READ searchBoxWidth NOTIFY layoutChanged)
public:
    static ControlRules *instance();
    static ControlRules *create(QQmlEngine *, QJSEngine *);

    QString locale() const;
    bool rightToLeft() const;
    // Only in Arabic does the service card take the whole width it is given.
    bool serviceCardFillsWidth() const;
    bool headerShowsMenuButton() const;
    qreal headerHorizontalPadding() const;
    qreal headerVerticalPadding() const;
    qreal avatarLeftMargin() const;
    qreal avatarRightMargin() const;
    qreal searchBoxWidth() const;

    // The signed-in user's "user_name" as the session holds it now; empty without
    // one. The page header reads it once, when it is built.
    Q_INVOKABLE QString sessionUserName() const;

    // The height of a one-line text field: its padding above and below around one
    // line of the style's own font. Measured on that font alone, so a script drawn
    // by a fallback font with taller metrics (Arabic) cannot make one field taller
    // than its neighbours.
    Q_INVOKABLE static qreal fieldHeight(const QFont &font, qreal verticalPadding);

    // A button label's style and place for a box `room` high, for a script whose
    // letters reach past their line (Nastaliq's tall strokes and low dots): the style drawn smaller where they would reach the box's border,
    // and the label's top such that they stand centred, clear of it. Other labels
    // keep their style and stand centred by their line (`lineHeight`, its
    // baseline `baselineOffset` below its top).
    Q_INVOKABLE static TextStyle fittedLabelStyle(const TextStyle &style, const QString &text, qreal room);
    Q_INVOKABLE static qreal labelTop(const QString &text, const QFont &font, qreal room, qreal lineHeight,
                                      qreal baselineOffset);
    // The height a button of `least` height takes for its label: `least`, or, where
    // the label's letters would reach its border even drawn at the smallest
    // size (Nastaliq in a small button), the room they need there.
    Q_INVOKABLE static qreal labelRoom(const TextStyle &style, const QString &text, qreal least);
    // Whether the letters of `text` reach past the line it is laid out in, or fill
    // a line of a tall script (Nastaliq) drawn by a fallback font.
    Q_INVOKABLE static bool lettersPastLine(const QString &text, const QFont &font);
    // The line height, as a share of the font's, at which the lines of a text of
    // several lines keep their letters apart: Nastaliq's low dots reach into the
    // line beneath (a Latin user name under an Urdu greeting). 1 where they keep
    // apart already.
    Q_INVOKABLE static qreal lineHeightFor(const QString &text, const QFont &font);

    // The height of each of a card form's `gaps` gaps: `natural` where the form fits
    // its `room` with them, less where it would not (a script's taller lines), down
    // to `least`. `fixedHeight` is what the form needs besides its gaps.
    Q_INVOKABLE static qreal formGap(qreal natural, qreal room, qreal fixedHeight, int gaps, qreal least = 4);

    // The name an eye button beside a password field gives screen readers: what
    // a press does ("Show password" while the text is hidden). Views pass
    // ControlRules.locale so that the name follows a language change; it is
    // looked up in the current locale.
    Q_INVOKABLE static QString eyeButtonName(bool textShown, const QString &locale);

    // Picks up a locale set without LangCubit (tests, start-up).
    Q_INVOKABLE void refreshLocale();

signals:
    void localeChanged();
    void sessionChanged();
    void layoutChanged();

private:
    explicit ControlRules(QObject *parent);
    void watchLanguage();

    bool m_watching = false;
};
