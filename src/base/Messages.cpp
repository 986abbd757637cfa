/*
 * Routes every message and question to one MessageSink. The global pointer is not owned; a null
 * pointer selects the built-in StderrSink, which prints messages and answers every question with
 * No. The installed sink must stay alive for as long as messages may be sent.
 */
#include "Messages.h"

#include <cstdio>

namespace {
class StderrSink final : public MessageSink {
public:
    void show(const QString& caption, const QString& text, MsgIcon) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool ask(const QString& caption, const QString& text, MsgDefault) override
    {
        show(caption, text, MsgIcon::Question);
        // Standard error cannot take an answer, so the safer No is always returned, whatever
        // default is requested.
        return false;
    }
};

StderrSink g_stderr;
MessageSink* g_sink = nullptr;
}  // namespace

void setMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink* messageSink() { return g_sink ? g_sink : &g_stderr; }

void Mensagem(const QString& text, const QString& caption, MsgIcon icon)
{
    messageSink()->show(caption, text, icon);
}

void MsgErro(const QString& text) { Mensagem(text, QStringLiteral("ERRO"), MsgIcon::Error); }

void MsgInformacao(const QString& text) { Mensagem(text, QStringLiteral("ERRO"), MsgIcon::Information); }

bool Confirma(const QString& text, MsgDefault defaultButton)
{
    return messageSink()->ask(QStringLiteral("ATENÇÃO"), text, defaultButton);
}
