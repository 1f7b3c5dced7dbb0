#pragma once

#include <QDialog>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/settings/Config.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace zelvano::ui {

// One rule of the settings tree with the rules it registers.
struct TValidationNode {
  std::string Name;
  std::string Description;
  bool Required = false;
  std::vector<TValidationNode> Children;
};

// The rule tree of the validator, the three roots in their order.
std::vector<TValidationNode> ValidatorRuleTree();

// The data of one node of the settings tree.
class TValidationIdentification {
 public:
  explicit TValidationIdentification(const TValidationNode& validation)
      : FName(validation.Name),
        FDescription(validation.Description),
        FRequired(validation.Required) {}

  const std::string& Name() const { return FName; }
  const std::string& Description() const { return FDescription; }
  bool Required() const { return FRequired; }

 private:
  std::string FName;
  std::string FDescription;
  bool FRequired;
};

// The dialog in which the user enables and disables rules: a check tree of the validator's
// rules over one settings object, edited in place and written by Abrir only on "Salvar". A
// click asks the node for the opposite state, passes the resulting state down to every
// descendant and recomputes the ancestors; every change asks the changing handler (which
// refuses to switch a required rule off) and reports to the changed handler (which edits the
// list of keys and logs the event). The cascade is ours, not the tree's, so the order of these
// calls is fixed.
class TFConfiguracaoValidacoes : public QDialog {
  Q_OBJECT

 public:
  using TLogValidacao = std::function<void(bool ativada, const std::string& name)>;

  // config: edited in place, not owned. selectValidationName: the rule key to select on show.
  TFConfiguracaoValidacoes(TConfig& config, std::string selectValidationName,
                           QWidget* parent = nullptr,
                           std::vector<TValidationNode> rules = ValidatorRuleTree());

  // Shows the dialog over the settings of config.json at the rule of selectValidationName
  // (none when empty) and writes them back on "Salvar".
  static void Abrir(const std::string& selectValidationName, QWidget* parent = nullptr);

  // What a click on the node's check box does.
  void ClickNode(QTreeWidgetItem* node);
  // Where the node's check box is drawn, in the tree's viewport.
  QRect CheckBoxOf(const QTreeWidgetItem* node) const;
  // The node of a rule key, first in tree order; nothing when none has it.
  QTreeWidgetItem* NodeOf(const std::string& name) const;
  bool ConfiguracaoAlterada() const { return FConfiguracaoAlterada; }
  // Where the changed handler sends its usage events (the usage log unless replaced).
  void SetLogValidacao(TLogValidacao log) { FLogValidacao = std::move(log); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTree();
  void AddValidationNodes(const std::vector<TValidationNode>& validations, QTreeWidgetItem* parent,
                          const std::set<std::string>& snapshot);
  const TValidationIdentification& Identification(const QTreeWidgetItem* node) const;
  // Sets the node's state through the two handlers; false when the change was refused.
  bool ChangeState(QTreeWidgetItem* node, Qt::CheckState state);
  bool Changing(const QTreeWidgetItem* node, Qt::CheckState state);
  void Changed(const QTreeWidgetItem* node, Qt::CheckState state);
  void EnableValidation(const std::string& name);
  void DisableValidation(const std::string& name);
  // The state of a node with children from its children's states.
  Qt::CheckState StateFromChildren(const QTreeWidgetItem* node) const;

  TConfig& FConfig;
  std::string FSelectValidationName;
  std::vector<TValidationNode> FRules;
  std::vector<TValidationIdentification> FValidationIdentifications;
  bool FConfiguracaoAlterada = false;
  bool FTreeBuilt = false;
  unsigned FNodeCount = 0;
  TLogValidacao FLogValidacao;
  QTreeWidget* FTree;
};

}  // namespace zelvano::ui
