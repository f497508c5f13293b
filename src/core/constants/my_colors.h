/*
 * Defines the palette once as named constants for C++ code and mirrors each into MyColors, a QML
 * singleton whose read-only properties copy those constants when it is built. Every member
 * initialiser reads the namespace constant, so a value changed in the namespace reaches C++ and
 * QML alike. A new colour needs three entries: the constant, the member and the property line.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The named colours every screen takes its colours from; all fully opaque.
namespace Colors {
// Within each hue the numeric suffix rises as the shade darkens: primaryPurple50 is near white and
// primaryPurple700 is the deepest purple here, with no steps between 50 and 500.
inline const QColor primaryPurple50{0xF0, 0xF0, 0xFC};
inline const QColor primaryPurple500{0x66, 0x6A, 0xE1};
inline const QColor primaryPurple600{0x44, 0x49, 0xDA};
inline const QColor primaryPurple700{0x22, 0x26, 0xAB};
// The violet scale has 50, 400, 500, 600 and 900; the jump from 600 to 900 lands on a colour close
// to black.
inline const QColor alternativeViolet50{0xF3, 0xEF, 0xFD};
inline const QColor alternativeViolet400{0xC4, 0xB1, 0xF3};
inline const QColor alternativeViolet500{0xA0, 0x83, 0xEC};
inline const QColor alternativeViolet600{0x82, 0x5B, 0xE6};
inline const QColor alternativeViolet900{0x0F, 0x06, 0x28};
// The grey scale lacks 800; neutralGrey900 is the text, outline and icon colour in AppTheme.
inline const QColor neutralGrey50{0xFB, 0xFB, 0xFB};
inline const QColor neutralGrey100{0xF6, 0xF6, 0xF7};
inline const QColor neutralGrey200{0xED, 0xED, 0xF0};
inline const QColor neutralGrey300{0xE4, 0xE4, 0xE8};
inline const QColor neutralGrey400{0xC0, 0xC0, 0xC9};
inline const QColor neutralGrey500{0xA5, 0xA5, 0xB2};
inline const QColor neutralGrey600{0x80, 0x80, 0x92};
inline const QColor neutralGrey700{0x5F, 0x5F, 0x6F};
inline const QColor neutralGrey900{0x27, 0x27, 0x27};
// Red runs in five steps, with 50 a near-white tint and 700 the darkest.
inline const QColor errorRed50{0xFE, 0xF2, 0xF2};
inline const QColor errorRed300{0xFC, 0xA5, 0xA5};
inline const QColor errorRed500{0xEF, 0x44, 0x44};
inline const QColor errorRed600{0xDC, 0x26, 0x26};
inline const QColor errorRed700{0xB9, 0x1C, 0x1C};
// Green and yellow have only three steps each: a tint at 50, the base at 500 and a dark 700.
inline const QColor successGreen50{0xEC, 0xFD, 0xF5};
inline const QColor successGreen500{0x10, 0xB9, 0x81};
inline const QColor successGreen700{0x04, 0x78, 0x57};
inline const QColor warningYellow50{0xFF, 0xFB, 0xEB};
inline const QColor warningYellow500{0xF5, 0x9E, 0x0B};
inline const QColor warningYellow700{0xB4, 0x53, 0x09};
// backgroundColor is a light grey, not the page colour: AppTheme sets pageBackground and
// appBarBackground to white.
inline const QColor backgroundColor{0xF7, 0xF7, 0xF7};
// placeholderTextColor sits outside the grey scale, between neutralGrey500 and neutralGrey400 in
// lightness.
inline const QColor placeholderTextColor{0xBB, 0xBC, 0xC0};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor black{0x00, 0x00, 0x00};
} // namespace Colors

// Each CONSTANT property has no change signal, so QML reads it once and never re-evaluates the
// binding.
class MyColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primaryPurple50 MEMBER m_primaryPurple50 CONSTANT)
    Q_PROPERTY(QColor primaryPurple500 MEMBER m_primaryPurple500 CONSTANT)
    Q_PROPERTY(QColor primaryPurple600 MEMBER m_primaryPurple600 CONSTANT)
    Q_PROPERTY(QColor primaryPurple700 MEMBER m_primaryPurple700 CONSTANT)
    Q_PROPERTY(QColor alternativeViolet50 MEMBER m_alternativeViolet50 CONSTANT)
    Q_PROPERTY(QColor alternativeViolet400 MEMBER m_alternativeViolet400 CONSTANT)
    Q_PROPERTY(QColor alternativeViolet500 MEMBER m_alternativeViolet500 CONSTANT)
    Q_PROPERTY(QColor alternativeViolet600 MEMBER m_alternativeViolet600 CONSTANT)
    Q_PROPERTY(QColor alternativeViolet900 MEMBER m_alternativeViolet900 CONSTANT)
    Q_PROPERTY(QColor neutralGrey50 MEMBER m_neutralGrey50 CONSTANT)
    Q_PROPERTY(QColor neutralGrey100 MEMBER m_neutralGrey100 CONSTANT)
    Q_PROPERTY(QColor neutralGrey200 MEMBER m_neutralGrey200 CONSTANT)
    Q_PROPERTY(QColor neutralGrey300 MEMBER m_neutralGrey300 CONSTANT)
    Q_PROPERTY(QColor neutralGrey400 MEMBER m_neutralGrey400 CONSTANT)
    Q_PROPERTY(QColor neutralGrey500 MEMBER m_neutralGrey500 CONSTANT)
    Q_PROPERTY(QColor neutralGrey600 MEMBER m_neutralGrey600 CONSTANT)
    Q_PROPERTY(QColor neutralGrey700 MEMBER m_neutralGrey700 CONSTANT)
    Q_PROPERTY(QColor neutralGrey900 MEMBER m_neutralGrey900 CONSTANT)
    Q_PROPERTY(QColor errorRed50 MEMBER m_errorRed50 CONSTANT)
    Q_PROPERTY(QColor errorRed300 MEMBER m_errorRed300 CONSTANT)
    Q_PROPERTY(QColor errorRed500 MEMBER m_errorRed500 CONSTANT)
    Q_PROPERTY(QColor errorRed600 MEMBER m_errorRed600 CONSTANT)
    Q_PROPERTY(QColor errorRed700 MEMBER m_errorRed700 CONSTANT)
    Q_PROPERTY(QColor successGreen50 MEMBER m_successGreen50 CONSTANT)
    Q_PROPERTY(QColor successGreen500 MEMBER m_successGreen500 CONSTANT)
    Q_PROPERTY(QColor successGreen700 MEMBER m_successGreen700 CONSTANT)
    Q_PROPERTY(QColor warningYellow50 MEMBER m_warningYellow50 CONSTANT)
    Q_PROPERTY(QColor warningYellow500 MEMBER m_warningYellow500 CONSTANT)
    Q_PROPERTY(QColor warningYellow700 MEMBER m_warningYellow700 CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER m_backgroundColor CONSTANT)
    Q_PROPERTY(QColor placeholderTextColor MEMBER m_placeholderTextColor CONSTANT)
    Q_PROPERTY(QColor white MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor black MEMBER m_black CONSTANT)
public:
    // Nothing to set up: all colours come from the member initialisers, so a new instance always
    // holds the namespace values.
    explicit MyColors(QObject *parent = nullptr) : QObject(parent) {}

private:
    // Q_PROPERTY MEMBER needs a data member of this object, which is why each constant is
    // duplicated here instead of being read from the namespace on demand.
    QColor m_primaryPurple50 = Colors::primaryPurple50;
    QColor m_primaryPurple500 = Colors::primaryPurple500;
    QColor m_primaryPurple600 = Colors::primaryPurple600;
    QColor m_primaryPurple700 = Colors::primaryPurple700;
    QColor m_alternativeViolet50 = Colors::alternativeViolet50;
    QColor m_alternativeViolet400 = Colors::alternativeViolet400;
    QColor m_alternativeViolet500 = Colors::alternativeViolet500;
    QColor m_alternativeViolet600 = Colors::alternativeViolet600;
    QColor m_alternativeViolet900 = Colors::alternativeViolet900;
    QColor m_neutralGrey50 = Colors::neutralGrey50;
    QColor m_neutralGrey100 = Colors::neutralGrey100;
    QColor m_neutralGrey200 = Colors::neutralGrey200;
    QColor m_neutralGrey300 = Colors::neutralGrey300;
    QColor m_neutralGrey400 = Colors::neutralGrey400;
    QColor m_neutralGrey500 = Colors::neutralGrey500;
    QColor m_neutralGrey600 = Colors::neutralGrey600;
    QColor m_neutralGrey700 = Colors::neutralGrey700;
    QColor m_neutralGrey900 = Colors::neutralGrey900;
    QColor m_errorRed50 = Colors::errorRed50;
    QColor m_errorRed300 = Colors::errorRed300;
    QColor m_errorRed500 = Colors::errorRed500;
    QColor m_errorRed600 = Colors::errorRed600;
    QColor m_errorRed700 = Colors::errorRed700;
    QColor m_successGreen50 = Colors::successGreen50;
    QColor m_successGreen500 = Colors::successGreen500;
    QColor m_successGreen700 = Colors::successGreen700;
    QColor m_warningYellow50 = Colors::warningYellow50;
    QColor m_warningYellow500 = Colors::warningYellow500;
    QColor m_warningYellow700 = Colors::warningYellow700;
    QColor m_backgroundColor = Colors::backgroundColor;
    QColor m_placeholderTextColor = Colors::placeholderTextColor;
    // White and black complete the list; AppTheme reads Colors::white directly rather than this
    // member.
    QColor m_white = Colors::white;
    QColor m_black = Colors::black;
};
