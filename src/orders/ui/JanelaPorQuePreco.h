#pragma once

#include "ExplicacaoPreco.h"

#include <QDialog>

class QTableWidget;

// "Por que este preço?": the parts of an item's price and allowance, read only.
class JanelaPorQuePreco : public QDialog {
    Q_OBJECT
public:
    JanelaPorQuePreco(const ExplicacaoPreco& explicacao, QWidget* parent = nullptr);

private:
    QTableWidget* m_grade;
};
