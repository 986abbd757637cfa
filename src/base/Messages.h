#pragma once

#include <QString>

// Every message box and question of the system goes through here. The application
// installs a sink that shows QMessageBox; the tests install a recorder.
enum class MsgIcon { None, Information, Warning, Error, Question };

enum class MsgDefault { Yes, No };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const QString& caption, const QString& text, MsgIcon icon) = 0;
    // A Yes/No question; true when Yes is chosen.
    virtual bool ask(const QString& caption, const QString& text, MsgDefault defaultButton) = 0;
};

// The sink in use; without one installed, messages go to standard error and questions answer No.
void setMessageSink(MessageSink* sink);
MessageSink* messageSink();

void Mensagem(const QString& text, const QString& caption = QStringLiteral("Atenção"),
              MsgIcon icon = MsgIcon::None);
void MsgErro(const QString& text);
void MsgInformacao(const QString& text);
bool Confirma(const QString& text, MsgDefault defaultButton = MsgDefault::Yes);
