#pragma once

#include <QDialog>

#include "app/ui/guide/EdicaoGuiaTiss.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

namespace zelvano::ui {

// "Edição de Guia": the main identification fields of one guide. "Salvar" writes them into the
// guide's element, all of them or, when a box is refused, none.
class TFGuiaTiss : public QDialog {
  Q_OBJECT

 public:
  TFGuiaTiss(const std::string& VersaoTiss, const vexa::tiss::binding::IGuiaTissPtr& Guia,
             QWidget* parent = nullptr);

  // What the boxes hold now.
  guide::TValoresGuia Valores() const;
  // Writes the boxes into the guide and closes with OK; a refusal is shown and keeps it open.
  void Salvar();

 private:
  QGroupBox* Grupo(const QString& caption, const QString& name, QFormLayout*& form);
  QLineEdit* Texto(QFormLayout* form, const QString& caption, const QString& name, int length,
                   guide::TCampoGuia campo);
  QLineEdit* Data(QFormLayout* form, const QString& caption, const QString& name,
                  guide::TCampoGuia campo);
  void Habilitar(QWidget* box, guide::TCampoGuia campo);
  void AlinharRotulos();
  void Preencher();

  guide::TEdicaoGuiaTiss FEdicao;
  QLineEdit* edNumeroGuiaPrestador = nullptr;
  QLineEdit* edBeneficiarioCarteira = nullptr;
  QLineEdit* edBeneficiarioNome = nullptr;
  QLineEdit* edAutorizacaoNumeroGuiaOperadora = nullptr;
  QLineEdit* edAutorizacaoData = nullptr;
  QLineEdit* edAutorizacaoSenha = nullptr;
  QLineEdit* edAutorizacaoValidadeSenha = nullptr;
  QComboBox* cbRegimeAtendimento = nullptr;
};

}  // namespace zelvano::ui
