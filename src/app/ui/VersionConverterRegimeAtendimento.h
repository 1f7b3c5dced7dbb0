#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QRadioButton;

namespace zelvano::ui {

// How a conversion into TISS 4 fills the regime of attendance that consultation and SP/SADT
// guides must carry from then on: by hand afterwards, or with one code for every guide.
class TFVersionConverterRegimeAtendimento : public QDialog {
  Q_OBJECT

 public:
  explicit TFVersionConverterRegimeAtendimento(QWidget* parent);

  // The code ("01" to "05") of the chosen regime when the automatic filling is chosen.
  std::optional<std::string> RegimeAtendimento() const;

  // OK with the automatic filling and no regime chosen warns and keeps the dialog open.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRadioButton* FNaoPreencher = nullptr;
  QRadioButton* FPreencherAutomaticamente = nullptr;
  QComboBox* FRegimeAtendimento = nullptr;
};

}  // namespace zelvano::ui
