#pragma once

// The CAD wrapper: the one object through which the program drives the CAD application.
// Its members come in families, each in a .cpp file of its own (Velto<Family>.cpp); a family
// adds its members in its own block below and its private helpers at the end of the class.

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/Model.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>
#include <vector>

namespace wid {
class StatusPanel;
}

class clsVelto {
public:
    using App = std::shared_ptr<cadm::Application>;
    using Doc = std::shared_ptr<cadm::Document>;
    // A two-dimensional text table: first index the column, second the row.
    using TextTable = QVector<QStringList>;

    clsVelto(); // fills the sheet-format table and the formatted-text tags
    ~clsVelto();
    clsVelto(const clsVelto&) = delete;
    clsVelto& operator=(const clsVelto&) = delete;

    // ---- Attachment and document kinds (VeltoConnect.cpp) ---------------------------------
    App AipApp();                      // attaches anew; null when the application is not running
    void setAipApp(const App& newAip); // ignores its argument, fills the work text
    bool IsAIOpen(wid::StatusPanel* pnStatus = nullptr);
    bool IsDrawDoc(QString& ffnDrawDoc, long& appVer, Doc& oDrawDoc, long& nSheetsCount,
                   long& nActiveSheetNumber, wid::StatusPanel* pnStatus = nullptr);
    bool IsAsseDoc(QString& ffnAsse, long& appVer);
    bool IsPartDoc(QString& sPartPath, long& appVer);

    // ---- Full file names (VeltoConnect.cpp) -----------------------------------------------
    QString DocFullFileName(const Doc& doc) const;
    QString CompFullFileName(const std::shared_ptr<cadm::Occurrence>& occ) const;
    QString DrawViewFullFileName(const std::shared_ptr<cadm::DrawingView>& view) const;

    // ---- CAD application services (VeltoServices.cpp) ------------------------------------
    void AddInsActivateDeactivate();
    QString AllUsersAddInsPath();
    QString CurrentUserAddInsPath();
    QString ProjectsFolder();
    QString ActiveProject();
    QImage GetThumbnail(const QString& fileName); // null image when the file does not open
    bool AddDrawDoc(wid::StatusPanel* pnStatus = nullptr);
    QString GetAddInsPath();

    // ---- Material, density and mass (VeltoMaterial.cpp) -----------------------------------
    QString GetComponentMass(bool bOnlyKg);
    TextTable PartMateList(TextTable& arrPartDens);
    QString DensityByMaterial(const QString& sMaterAI);
    QString MaterialByDensity(const QString& sDensity);
    bool MaterialIsCreate(const QString& sMaterAI, const QString& sDensity);
    bool PartMaterialUpdate(const QString& sMaterAI);

    // ---- Model behind the active document (VeltoModel.cpp) --------------------------------
    void ComponentAI(QString& sDiplayName, bool& bDrawDocPart, bool& bDrawDocAsse,
                     QString& ffnModel, QString& sPnum, QString& sDesc, QString& sCustOboz,
                     QString& sCustNaim, QString& ffnZagot, QString& sZagotPnum,
                     QString& sZagotDesc, QString& sZagotCustOboz, QString& sZagotCustNaim,
                     Doc& oComponentAI);
    void PartNumberUpdate(const Doc& oComponentAI, const QString& sPartNumber);
    QString PartNumberRead(const Doc& oComponentAI);
    void ParametersFromModel(const Doc& model);

    // ---- Centre of mass (VeltoCenterOfMass.cpp) -------------------------------------------
    void CenterOfMass();
    void CenterOfMassOld(cadm::ComponentDefinition& definition);

    // ---- Assembly data exchange (subsystem of the assembly reader) ------------------------
    // The blank (base component) a part is made from; empty when it has none.
    QString SP_FullFileNameZagot(const Doc& partDoc);

    // ---- Drawing tools -------------------------------------------------------------------
    void FillXMLTags();

    // ---- Drawing-tool commands started from the command line (VeltoToolsStub.cpp) --------
    // Until the drawing tools are built each says plainly that the command is not available.
    void CreatePDF();
    void RenameDrawingViews(const QString& sShowViewScaleIf, const QString& sViewNameLanguage);
    bool MV_ModelReplacementForView(const QString& ffnDrawDoc, const QString& ffnOldModel,
                                    const QString& ffnNewModel);

private:
    // Services.
    QString DrawingTemplatePath();
    void VeltoAddInDeactivate();
    // Material.
    QString PartMaterialAndDensity(double& density);
    // Model.
    void CustomPropertiesToModel(const Doc& model);
    // Attachment: the attached application, while it still runs.
    bool appAlive() const;
    // The model of ComponentAI taken as a part (null when none or not a part).
    Doc modelAsPart();

    App mAipApp;
    Doc mModelDoc;
    Doc mAsseDoc;
    Doc mPartDoc;
    Doc mDrawDoc;
    std::array<QString, 22> mXMLTags;
    QStringList mPromptStrings;
    QString mWorkText;
};
