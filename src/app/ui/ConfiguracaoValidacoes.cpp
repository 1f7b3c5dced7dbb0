/*
 * Shows the rules as a check tree and turns clicks into edits of the list of enabled keys in the
 * caller's settings object. BuildTree runs at the first show: it flattens the rules into
 * FValidationIdentifications, then makes nodes that carry their index there. A click on a check
 * box or the space bar ends in ClickNode, which cascades states through ChangeState; that asks
 * Changing, sets the mark and lets Changed edit the list. The edits reach the settings object at
 * once, so cancelling does not take them back: Abrir loads its own object and saves it only on
 * acceptance.
 */
#include "app/ui/ConfiguracaoValidacoes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app/services/log/LogManager.h"
#include "app/ui/DialogUtils.h"
#include "tiss/validation/Validator.h"

namespace zelvano::ui {

namespace {

// The item data under this role is the node's index in FValidationIdentifications.
constexpr int kIdentificationRole = Qt::UserRole;

// Copies a rule and everything below it into plain values, so the result does not depend on the
// validator's lifetime.
TValidationNode NodeOf(const vexa::tiss::validation::TValidation& validation) {
  TValidationNode node{validation.Name(), validation.Description(), validation.Required(), {}};
  for (const auto& child : validation.Validations()) node.Children.push_back(NodeOf(*child));
  return node;
}

// Whether every leaf below (or the rule itself, for a leaf) has its key in the snapshot, or
// has it absent when enabled is false. A composite's own key never decides.
bool AllValidations(const TValidationNode& rule, const std::set<std::string>& snapshot,
                    bool enabled) {
  if (rule.Children.empty()) return snapshot.contains(rule.Name) == enabled;
  return std::all_of(rule.Children.begin(), rule.Children.end(), [&](const TValidationNode& child) {
    return AllValidations(child, snapshot, enabled);
  });
}

// Visits each node before its children and leaves out the starting node itself.
void PreOrder(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& visit) {
  for (int i = 0; i < node->childCount(); ++i) {
    visit(node->child(i));
    PreOrder(node->child(i), visit);
  }
}

// Visits each node after its children, so a group is recomputed from states that are already
// final. The starting node is left out here too.
void PostOrder(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& visit) {
  for (int i = 0; i < node->childCount(); ++i) {
    PostOrder(node->child(i), visit);
    visit(node->child(i));
  }
}

}  // namespace

std::vector<TValidationNode> ValidatorRuleTree() {
  // The validator lives only for this call; the tree returned holds copies.
  const vexa::tiss::validation::TTissValidator validator(nullptr, {}, nullptr);
  std::vector<TValidationNode> roots;
  for (const auto& root : validator.Validations()) roots.push_back(NodeOf(*root));
  return roots;
}

// Only a reference to config is kept, so it must outlive the dialog. The tree has no nodes until
// the first show, and NodeOf finds nothing before then.
TFConfiguracaoValidacoes::TFConfiguracaoValidacoes(TConfig& config,
                                                   std::string selectValidationName,
                                                   QWidget* parent,
                                                   std::vector<TValidationNode> rules)
    : QDialog(parent),
      FConfig(config),
      FSelectValidationName(std::move(selectValidationName)),
      FRules(std::move(rules)),
      FLogValidacao(&TLogManager::Validacao),
      FTree(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("Ativar/Desativar Validações"));
  setSizeGripEnabled(true);
  resize(640, 560);
  auto* layout = new QVBoxLayout(this);
  auto* instruction = new QLabel(
      QStringLiteral("Marque as validações que você deseja ativar e desmarque as que você deseja "
                     "desativar."),
      this);
  instruction->setWordWrap(true);
  layout->addWidget(instruction);
  FTree->setObjectName(QStringLiteral("cktreeValidations"));
  FTree->setHeaderHidden(true);
  layout->addWidget(FTree, 1);
  auto* buttons = new QDialogButtonBox(this);
  auto* salvar = buttons->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
  salvar->setObjectName(QStringLiteral("btnSalvar"));
  auto* cancelar = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  layout->addWidget(buttons);
  // Both buttons end in done(), where unsaved changes are confirmed.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The items are not user-checkable: a click on a check box goes through the cascade below
  // instead; a click on a rule's name only selects it.
  FTree->viewport()->installEventFilter(this);
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), FTree);
  // The shortcut works only while the tree itself has the focus, so the space bar still presses a
  // focused button.
  space->setContext(Qt::WidgetShortcut);
  connect(space, &QShortcut::activated, this, [this] { ClickNode(FTree->currentItem()); });
}

bool TFConfiguracaoValidacoes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTree->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* node = FTree->itemAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && node != nullptr &&
        CheckBoxOf(node).contains(mouse->position().toPoint())) {
      ClickNode(node);
    }
  }
  // The release is passed on even after a click on a box was handled, so the view still gets it.
  return QDialog::eventFilter(watched, event);
}

QRect TFConfiguracaoValidacoes::CheckBoxOf(const QTreeWidgetItem* node) const {
  QStyleOptionViewItem option;
  option.initFrom(FTree->viewport());
  option.rect = FTree->visualItemRect(node);
  // The style places the check box according to these features and the text, so they must match
  // what the item shows.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = node->text(0);
  return FTree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, FTree);
}

void TFConfiguracaoValidacoes::Abrir(const std::string& selectValidationName, QWidget* parent) {
  TConfig config = LoadConfig();
  TFConfiguracaoValidacoes dialog(config, selectValidationName, parent);
  if (dialog.exec() == QDialog::Accepted) SaveConfig(config);
}

void TFConfiguracaoValidacoes::showEvent(QShowEvent* event) {
  // Built once: hiding and showing the dialog again keeps the states the user has set.
  if (!FTreeBuilt) BuildTree();
  QDialog::showEvent(event);
}

void TFConfiguracaoValidacoes::BuildTree() {
  FTreeBuilt = true;
  FValidationIdentifications.clear();
  // Every identification first, so that the nodes can refer to them by position.
  std::function<void(const std::vector<TValidationNode>&)> collect =
      [&](const std::vector<TValidationNode>& rules) {
        for (const TValidationNode& rule : rules) {
          // A rule is stored before its children: A with children A1 and A2, followed by B, gives
          // the positions 0, 1, 2 and 3.
          FValidationIdentifications.emplace_back(rule);
          collect(rule.Children);
        }
      };
  collect(FRules);
  FNodeCount = 0;
  // The starting states come from this copy of the list; later edits go to the list itself.
  const std::set<std::string> snapshot(FConfig.EnabledValidations().begin(),
                                       FConfig.EnabledValidations().end());
  AddValidationNodes(FRules, nullptr, snapshot);
  if (FSelectValidationName.empty()) return;
  if (QTreeWidgetItem* node = NodeOf(FSelectValidationName)) {
    // Opens the groups above the node so that the selection can be seen.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent()) {
      parent->setExpanded(true);
    }
    FTree->setCurrentItem(node);
    FTree->scrollToItem(node);
    FTree->setFocus();
  }
}

void TFConfiguracaoValidacoes::AddValidationNodes(const std::vector<TValidationNode>& validations,
                                                  QTreeWidgetItem* parent,
                                                  const std::set<std::string>& snapshot) {
  for (const TValidationNode& validation : validations) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
    node->setText(0, QString::fromStdString(validation.Description));
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The identifications were collected in this same pre-order.
    node->setData(0, kIdentificationRole, FNodeCount++);
    Qt::CheckState state;
    if (validation.Children.empty()) {
      state = snapshot.contains(validation.Name) ? Qt::Checked : Qt::Unchecked;
    } else {
      // The index was taken before this call, since the children take the next ones.
      AddValidationNodes(validation.Children, node, snapshot);
      // With leaves A and B and only A enabled, neither test holds and the group is partial. With
      // no leaf enabled, a required group is still shown partial.
      if (AllValidations(validation, snapshot, false)) {
        state = validation.Required ? Qt::PartiallyChecked : Qt::Unchecked;
      } else {
        state = AllValidations(validation, snapshot, true) ? Qt::Checked : Qt::PartiallyChecked;
      }
    }
    // Set directly and not through ChangeState, so building the tree neither edits the list nor
    // logs anything.
    node->setCheckState(0, state);
  }
}

const TValidationIdentification& TFConfiguracaoValidacoes::Identification(
    const QTreeWidgetItem* node) const {
  // An index outside the list makes at() throw std::out_of_range.
  return FValidationIdentifications.at(node->data(0, kIdentificationRole).toUInt());
}

QTreeWidgetItem* TFConfiguracaoValidacoes::NodeOf(const std::string& name) const {
  // The iterator also visits nodes in closed groups; the key must match exactly.
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    if (Identification(*it).Name() == name) return *it;
  }
  return nullptr;
}

void TFConfiguracaoValidacoes::ClickNode(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  // A partial mark counts as not checked, so a click on it asks for checked.
  ChangeState(node, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  // Read again because the change may have been refused: a checked required group stays checked,
  // and its descendants are then asked to be checked too.
  const Qt::CheckState resulting = node->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
  // A checked required descendant refuses to be switched off, shows its message and keeps its
  // mark.
  PreOrder(node, [&](QTreeWidgetItem* descendant) { ChangeState(descendant, resulting); });
  // Composites below the node, deepest first, then its ancestors from the nearest upward; the
  // node itself keeps the state it took.
  PostOrder(node, [&](QTreeWidgetItem* descendant) {
    if (descendant->childCount() > 0) ChangeState(descendant, StateFromChildren(descendant));
  });
  // Each ancestor reads the states of its direct children, so the nearer one must be settled
  // first.
  for (QTreeWidgetItem* ancestor = node->parent(); ancestor; ancestor = ancestor->parent()) {
    ChangeState(ancestor, StateFromChildren(ancestor));
  }
}

Qt::CheckState TFConfiguracaoValidacoes::StateFromChildren(const QTreeWidgetItem* node) const {
  bool anyChecked = false;
  bool anyUnchecked = false;
  for (int i = 0; i < node->childCount(); ++i) {
    switch (node->child(i)->checkState(0)) {
      case Qt::PartiallyChecked:
        // One partial child decides the result, whatever the others are.
        return Qt::PartiallyChecked;
      case Qt::Checked:
        anyChecked = true;
        break;
      case Qt::Unchecked:
        anyUnchecked = true;
        break;
    }
  }
  if (!anyChecked) {
    // As the tree is built: a required group never shows unchecked, so it asks no veto.
    return Identification(node).Required() ? Qt::PartiallyChecked : Qt::Unchecked;
  }
  // At least one child is checked here: one checked and one unchecked give partial, all checked
  // give checked.
  return anyUnchecked ? Qt::PartiallyChecked : Qt::Checked;
}

bool TFConfiguracaoValidacoes::ChangeState(QTreeWidgetItem* node, Qt::CheckState state) {
  // A node already in the wanted state causes no message, no edit of the list and no log entry.
  if (node->checkState(0) == state) return true;
  // Asked before anything is touched, so a refusal leaves the mark and the list as they were.
  if (!Changing(node, state)) return false;
  node->setCheckState(0, state);
  Changed(node, state);
  return true;
}

bool TFConfiguracaoValidacoes::Changing(const QTreeWidgetItem* node, Qt::CheckState state) {
  const TValidationIdentification& identification = Identification(node);
  // Only switching a required rule off is refused; a required group may still become partial.
  if (state != Qt::Unchecked || !identification.Required()) return true;
  TDialogUtils::ShowMessage(
      QStringLiteral("A validação \"%1\" é obrigatória. Não é possível desativá-la.")
          .arg(QString::fromStdString(identification.Description())),
      TMsgDlgType::Information);
  return false;
}

void TFConfiguracaoValidacoes::Changed(const QTreeWidgetItem* node, Qt::CheckState state) {
  // A partial mark counts as enabled, so a group that becomes partial has its own key in the list.
  if (state == Qt::Unchecked) {
    DisableValidation(Identification(node).Name());
  } else {
    EnableValidation(Identification(node).Name());
  }
}

void TFConfiguracaoValidacoes::EnableValidation(const std::string& name) {
  auto& keys = FConfig.EnabledValidations();
  // Keeps the key from being added twice, as when a group goes from partial to checked; that step
  // then neither marks a change nor logs.
  if (std::find(keys.begin(), keys.end(), name) != keys.end()) return;
  keys.push_back(name);
  FConfiguracaoAlterada = true;
  if (FLogValidacao) FLogValidacao(true, name);
}

void TFConfiguracaoValidacoes::DisableValidation(const std::string& name) {
  auto& keys = FConfig.EnabledValidations();
  if (const auto found = std::find(keys.begin(), keys.end(), name); found != keys.end()) {
    keys.erase(found);
  }
  // Reached even when the key was not in the list, which can happen for a group, whose first mark
  // comes from its leaves and not from its own key.
  FConfiguracaoAlterada = true;
  if (FLogValidacao) FLogValidacao(false, name);
}

void TFConfiguracaoValidacoes::done(int result) {
  // The flag is not cleared once set, so switching a rule off and on again still asks. Unless the
  // user confirms, the base call is skipped and the dialog stays open.
  if (result != QDialog::Accepted && FConfiguracaoAlterada &&
      !TDialogUtils::JanelaSimNao(QStringLiteral("Confirmação"),
                                  QStringLiteral("As alterações realizadas não serão salvas. "
                                                 "Confirma?"),
                                  bSim)) {
    return;
  }
  QDialog::done(result);
}

}  // namespace zelvano::ui
