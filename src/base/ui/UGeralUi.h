#pragma once

#include "Exporta.h"

class QProgressBar;
class QTabWidget;
class QWidget;

// Shows and enables only `pagina`'s tab, hides and disables the others, and makes it current.
void MostraAba(QTabWidget* paginas, QWidget* pagina);

// A progress bar as the gauge of a long export.
class BarraProgresso final : public Progresso {
public:
    explicit BarraProgresso(QProgressBar* barra) : m_barra(barra) {}
    void inicia(int maximo) override;
    void posicao(int valor) override;
    void termina() override;

private:
    QProgressBar* m_barra;
};

// Written files (spreadsheets, PDFs) open in the desktop's default application.
void InstalaAbridorArquivosDesktop();

// The busy cursor for as long as it lives; nested guards stack as the cursor stack does.
class CursorOcupado {
public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};
