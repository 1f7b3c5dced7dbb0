#pragma once

#include <QIcon>

namespace zelvano::ui {

// The program's pictures, packed from the Breeze icon theme at build time.
enum class TIcon {
  Abrir,
  Salvar,
  SalvarComo,
  SalvarTodos,
  Fechar,
  FecharTodos,
  Sair,
  Localizar,
  LocalizarProximo,
  LocalizarAnterior,
  Validar,
  Formatar,
  ExportarTxt,
  Imprimir,
  DesativarValidacao,
  NovoTeste,
  ArquivoXml,
  AbrirArquivos,
  EditarGuia,
  ExcluirGuias,
  Confirmar,
  Cancelar,
  Mensagens,
  MensagemLida,
  MensagemNaoLida,
  Atualizacoes,
  ConverterVersao,
  Listagem,
};

QIcon Icon(TIcon icon);
// The picture of a message type (TMessageType, or the placeholder row's 5).
QIcon MessageTypeIcon(int msgType);
// The picture of a file's status in the open-files list: 0 validating, 1 valid, 2 errors,
// 3 not well formed or fatal, 4 warnings.
QIcon FileStatusIcon(int status);

}  // namespace zelvano::ui
