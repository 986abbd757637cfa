#pragma once

#include "Database.h"
#include "PromoveProduto.h"
#include "Session.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QWidget;
class TFormLogin;
class TTeclado;

// The main window: menu, the two picture buttons and the promotion panel. It is the
// session: its public fields are filled by the login.
class TFormMenu : public QMainWindow, public Sessao {
    Q_OBJECT
public:
    TFormMenu(Database& principal, Database& externo, QWidget* parent = nullptr);
    ~TFormMenu() override;

    using Fabrica = std::function<QWidget*(QWidget* parent)>;
    // Makes a screen available: every menu item and button that opens `classe` is enabled.
    void registraTela(const QString& classe, Fabrica fabrica);
    bool telaRegistrada(const QString& classe) const { return m_fabricas.contains(classe); }
    QStringList telasRegistradas() const { return m_fabricas.keys(); }
    // Creates the screen on first use, keeps it and shows it modally.
    void abreTela(const QString& classe);
    // The screen's instance, created on first use; null when the screen does not exist.
    QWidget* criaTela(const QString& classe);
    // The instance kept for `classe`, or null before its first use.
    QWidget* tela(const QString& classe) const { return m_telas.value(classe); }

    void setFormLogin(TFormLogin* login) { FormLogin = login; }
    // Off for screenshots: the first show does not ask for the login.
    void setLoginAoMostrar(bool mostrar) { m_loginAoMostrar = mostrar; }
    // Fills the promotion panel for the logged-in representative.
    void PreenchePromocao();

    QMenuBar* MainMenu1;
    QPushButton* BitBtn4;  // new customer
    QPushButton* BitBtn2;  // orders
    QWidget* PanelPromoveProduto;
    QLabel* Image1;
    QLabel* LabelSlogan;
    QTextEdit* RichEdit1;

    TFormLogin* FormLogin = nullptr;
    TPromoveProduto* Promove = nullptr;

    // The product line on promotion.
    static const QList<int> kProdutosPromovidos;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void criaMenu();
    QAction* item(class QMenu* menu, const QString& caption, const QString& nome, const QString& classe);

    Database& m_principal;
    Database& m_externo;
    TTeclado* m_teclado;
    bool m_mostrado = false;
    bool m_loginAoMostrar = true;
    QHash<QString, Fabrica> m_fabricas;
    QHash<QString, QWidget*> m_telas;
    QMultiHash<QString, QAction*> m_itens;  // class -> menu items
};

extern TFormMenu* FormMenu;
