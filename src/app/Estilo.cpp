/*
 * Gives every window one light, cool look: the Fusion style, an application palette for the
 * colours widgets take by role, and a style sheet for borders, gradients and the selected states
 * of specific widget types. The palette is built first and the style sheet applied after it, so
 * where both speak for a widget the style sheet's rules win. CorPainel returns the panel colour
 * used here as the window background.
 */
#include "Estilo.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

// The panel colour is shared through this function, so screens that paint their own background
// match the window colour set below.
QColor CorPainel() { return QColor(0xE3, 0xEB, 0xF3); }

void AplicaEstiloIceberg(QApplication& app)
{
    // Fusion draws widgets from the palette on every platform, so the colours below take effect
    // regardless of the native style.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Colours set without a group apply to the active, inactive and disabled states at once.
    QPalette p;
    const QColor painel = CorPainel();
    const QColor texto(0x1E, 0x2B, 0x3A);
    const QColor destaque(0x4A, 0x7D, 0xB5);
    p.setColor(QPalette::Window, painel);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::AlternateBase, QColor(0xF2, 0xF6, 0xFA));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE8));
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, QColor(0xD6, 0xE2, 0xEE));
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::Highlight, destaque);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, destaque);
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x99, 0xA8));
    // The disabled colours come after the all-group settings, which would otherwise overwrite
    // them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0xA5, 0xB1));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0xA5, 0xB1));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0xA5, 0xB1));
    app.setPalette(p);
    // The style sheet takes over borders, padding and gradients for the listed widget types;
    // focused line edits, combos and spin boxes get a tinted background and the highlight-coloured
    // border.
    app.setStyleSheet(QStringLiteral(
        "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F8FC, stop:1 #D5E1EC);"
        " border-bottom: 1px solid #B5C6D6; }"
        "QMenuBar::item:selected { background: #C4D6E8; }"
        "QPushButton { border: 1px solid #9FB4C8; border-radius: 3px; padding: 4px 12px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FBFDFF, stop:1 #D3E0EC); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #C3D7EA); }"
        "QPushButton:pressed { background: #BCD0E4; }"
        "QPushButton:disabled { color: #9AA5B1; background: #E4EAF0; border-color: #C5D0DB; }"
        "QPushButton:focus { border: 1px solid #4A7DB5; }"
        "QLineEdit, QComboBox, QAbstractSpinBox, QDateEdit { border: 1px solid #A9BBCC; border-radius: 2px;"
        " padding: 2px; background: white; }"
        "QLineEdit:focus, QComboBox:focus, QAbstractSpinBox:focus { border: 1px solid #4A7DB5; background: #FFFFF4; }"
        // Styling the combo box takes the palette's highlight from its list: the chosen item drew blank.
        "QComboBox::item:selected { background: #4A7DB5; color: white; }"
        "QTabWidget::pane { border: 1px solid #A9BBCC; }"
        "QTabBar::tab { padding: 4px 12px; border: 1px solid #A9BBCC; border-bottom: none;"
        " background: #D9E4EE; }"
        "QTabBar::tab:selected { background: #F4F8FC; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F8FC, stop:1 #D5E1EC);"
        " border: 1px solid #B5C6D6; padding: 2px 4px; }"
        "QTableView { gridline-color: #C9D5E1; selection-background-color: #4A7DB5; }"
        "QProgressBar { border: 1px solid #A9BBCC; border-radius: 2px; text-align: center; background: white; }"
        "QProgressBar::chunk { background: #6F9BCB; }"));
}
