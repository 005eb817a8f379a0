/*
 * Turns a layout written as nested braces into rows of the three layout tables: write inserts the
 * header, then each record, and after each record its fields. The caller chooses the header's id,
 * while record and field ids come from counters in the builder that run on from one layout to the
 * next. Layouts of one database should therefore share a builder, since a second one would start
 * again at 1.
 */
#pragma once
// Writes export layouts (header, records, fields) into a test database, with
// the names of their columns, so tests state a layout as a small table.

#include <string>
#include <vector>

#include "db/Query.h"

namespace kirva::test {

struct ExportFieldDef {
    // The defaults let a test name just type and content, as in {"C", "^XA"}; the width is then
    // stored as NULL, which a record of fixed width does not accept.
    ExportFieldDef(std::string type, std::string content, db::Value width = db::Value::null(),
                   std::string format = {}, int trimBlanks = 0)
        : type(std::move(type)),
          content(std::move(content)),
          width(std::move(width)),
          format(std::move(format)),
          trimBlanks(trimBlanks) {}
    std::string type;  // "V", "U", anything else: constant
    std::string content;
    db::Value width;
    std::string format;
    int trimBlanks;
};

struct ExportRecordDef {
    int order;
    // 1 pads each field to its width, 0 writes the fields one after another as they are.
    int fixedWidth;
    std::vector<ExportFieldDef> fields;
};

struct ExportLayoutDef {
    // The defaults describe an active export layout; template labels need newLayout 1 and are
    // looked up by it.
    ExportLayoutDef(double id, std::string sql, std::vector<ExportRecordDef> records, db::Value active = 1.0,
                    db::Value newLayout = 0.0)
        : id(id),
          sql(std::move(sql)),
          records(std::move(records)),
          active(std::move(active)),
          newLayout(std::move(newLayout)) {}
    double id;
    std::string sql;
    std::vector<ExportRecordDef> records;
    db::Value active;
    db::Value newLayout;
    std::string description = "Caixa exportacao";
};

// Field and record numbers grow in the order they are written, so a layout
// whose records are listed out of order has field numbers out of record order.
class ExportLayoutBuilder {
public:
    explicit ExportLayoutBuilder(std::string alias = "Data_Base") : alias_(std::move(alias)) {}

    void write(const ExportLayoutDef& layout) {
        db::Query q(alias_);
        q.setSql(
            "insert into KIRVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, SQL, ATIVO, NOVO_LAYOUT) "
            "values (:id, :descricao, :sql, :ativo, :novo)");
        q.bindFloat("id", layout.id)
            .bindString("descricao", layout.description)
            .bindString("sql", layout.sql);
        // These two are bound with a stated type because they are db::Value and a test may pass
        // null, which has no type of its own.
        q.bind("ativo", db::ParamType::Float, layout.active)
            .bind("novo", db::ParamType::Float, layout.newLayout);
        q.execute();
        for (const auto& record : layout.records) writeRecord(layout.id, record);
    }

private:
    void writeRecord(double layoutId, const ExportRecordDef& record) {
        // The record must be inserted under this number before its fields, which refer to it.
        const double recordId = ++lastRecord_;
        db::Query q(alias_);
        q.setSql(
            "insert into kirva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
            "values (:id, :layout, :ordem, :fixo)");
        q.bindFloat("id", recordId).bindFloat("layout", layoutId).bindFloat("ordem", record.order);
        q.bindFloat("fixo", record.fixedWidth).execute();
        int order = 0;
        // The order restarts at 1 in each record while field ids run on: after a record of two
        // fields, the next record's first field has order 1 and id 3.
        for (const auto& field : record.fields) writeField(recordId, ++order, field);
    }

    void writeField(double recordId, int order, const ExportFieldDef& field) {
        db::Query q(alias_);
        q.setSql(
            "insert into KIRVA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, "
            "TIPO, "
            "FORMATO, TAMANHO, CONTEUDO, NOME, ELIMINA_ESPACO_VAZIO) "
            "values (:id, :registro, :ordem, :tipo, :formato, :tamanho, :conteudo, 'campo', :elimina)");
        q.bindFloat("id", ++lastField_).bindFloat("registro", recordId).bindFloat("ordem", order);
        q.bindString("tipo", field.type).bindString("formato", field.format);
        // Goes through bind, not bindFloat, so that a null width reaches the table as NULL.
        q.bind("tamanho", db::ParamType::Float, field.width).bindString("conteudo", field.content);
        q.bindFloat("elimina", field.trimBlanks).execute();
    }

    std::string alias_;
    int lastRecord_ = 0;
    int lastField_ = 0;
};

}  // namespace kirva::test
