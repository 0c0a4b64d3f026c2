// The list of the security products that the agent found.
#include "NacShim.h"

namespace {

// Runs parallel to kColumnValues: heading i stands above value i. A new column needs an entry in
// both, at the same position.
constexpr HostText kColumns[] = {HostText::ProductNameColumn, HostText::ProductKindColumn,
                                 HostText::ProductVersionColumn, HostText::DefinitionsVersionColumn,
                                 HostText::DefinitionsDateColumn};
// Pointers to members, so that the row loop can pick the fields in column order without naming
// them.
constexpr std::string AvAsProduct::*kColumnValues[] = {&AvAsProduct::name, &AvAsProduct::feature, &AvAsProduct::version,
                                                       &AvAsProduct::def_version, &AvAsProduct::def_date};

} // namespace

int CNacApiShim::AvAsListNotification(const AvAsListMsg& list) {
    const CScopedLock lock(m_lock);
    // An empty version adds no statistics row; the list itself is shown either way.
    if (!list.opswat_sdk_version.empty()) {
        addStatModuleVersionRow(list.opswat_sdk_version);
    }

    XmlUINotice notice = newNotice(NoticeType::Update);
    XmlUICtrl listBox = addProductListBox(notice);
    // Without products the rows element is left out and the loop doesn't run, so the null node is
    // never used. The host then gets a list box with headings alone.
    XmlNode rows = list.products.empty() ? XmlNode() : listBox.AddChild(layout::ListRows);
    for (size_t index = 0; index < list.products.size(); ++index) {
        XmlNode row = addWithId(rows, layout::ListRow, "id_avas_row_" + std::to_string(index));
        for (const auto value : kColumnValues) {
            addWithLabel(row, layout::ListItem, list.products[index].*value);
        }
    }
    sendApiLogAvAsList(list);
    sendXmlNotice(notice);
    return PLUGIN_SUCCESS;
}

XmlUICtrl CNacApiShim::addProductListBox(XmlUINotice& notice) {
    return addListBox(notice, ctrl::ProductList, kColumns);
}
