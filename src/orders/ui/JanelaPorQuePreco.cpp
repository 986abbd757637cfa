/*
 * Shows an ExplicacaoPreco as a two-column read-only table, one row per entry with its label and
 * right-aligned value, above a Close button.
 */
#include "JanelaPorQuePreco.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

JanelaPorQuePreco::JanelaPorQuePreco(const ExplicacaoPreco& explicacao, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPorQuePreco"));
    setWindowTitle(QString::fromUtf8("Por que este preço?"));
    // The row count is set from the entries up front, so every setItem below fills an existing
    // row.
    m_grade = new QTableWidget(int(explicacao.linhas.size()), 2, this);
    m_grade->setObjectName(QStringLiteral("GridExplicacao"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Valor")});
    m_grade->verticalHeader()->hide();
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < explicacao.linhas.size(); ++i) {
        m_grade->setItem(i, 0, new QTableWidgetItem(explicacao.linhas[i].rotulo));
        auto* valor = new QTableWidgetItem(explicacao.linhas[i].valor);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grade->setItem(i, 1, valor);
    }
    // The columns first fit their contents; then the last one stretches to the table's width.
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, which closes the dialog through reject.
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_grade);
    l->addWidget(botoes);
    resize(460, 620);
}
