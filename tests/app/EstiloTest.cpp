// The application's look, checked on what it draws.
#include "Estilo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTest>

TEST(EstiloTest, TheChosenItemOfAnOpenListIsDrawn)
{
    const QString folha = qApp->styleSheet();
    const QPalette paleta = qApp->palette();
    const QString estilo = qApp->style()->name();
    AplicaEstiloIceberg(*qApp);
    {
        QComboBox meses;
        for (int m = 1; m <= 12; ++m)
            meses.addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        meses.show();
        meses.showPopup();
        QAbstractItemView* lista = meses.view();
        lista->setCurrentIndex(meses.model()->index(3, 0));
        const QImage imagem = lista->viewport()->grab().toImage();
        const QRect item = lista->visualRect(meses.model()->index(3, 0));
        // The highlight fills the row: its middle left of the text is the highlight colour, not white.
        const QColor meio = imagem.pixelColor(item.left() + 2, item.center().y());
        EXPECT_EQ(meio, QColor(0x4A, 0x7D, 0xB5)) << meio.name().toStdString();
        meses.hidePopup();
    }
    qApp->setStyleSheet(folha);
    qApp->setPalette(paleta);
    qApp->setStyle(estilo);
}
