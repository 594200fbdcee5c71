#include "promo/OwnAdHelper.h"

#include "promo/OwnAdClient.h"
#include "promo/OwnAdDialog.h"
#include "promo/StoreReview.h"

OwnAdHelper* OwnAdHelper::m_pInstance = nullptr;
bool OwnAdHelper::m_HasShowDialog = false;

OwnAdHelper* OwnAdHelper::GetInstance() {
    static OwnAdHelper* instance = (m_pInstance = new OwnAdHelper());
    return instance;
}

void OwnAdHelper::RequestOwnAd() {
    m_launchCounter.CountLaunchApp();
    if (m_reviewHelper.ShouldRequest(m_launchCounter.GetLaunchCount())) {
        return; // this run asks for a review instead
    }
    OwnAdClient::GetInstance()->Initialize();
}

void OwnAdHelper::Initialize(Platform::Node* node) {
    m_titleScene = node;
    if (m_reviewHelper.ShouldRequest(m_launchCounter.GetLaunchCount())) {
        m_reviewParent = node;
        StoreReview::m_AndroidStoreReviewDialog.SetParent(node);
        StoreReview::Show();
        m_reviewHelper.DoneReview();
    }
}

void OwnAdHelper::ObserveOwnAdDialg() {
    OwnAdDialog* dialog = OwnAdDialog::GetInstance();
    OwnAdClient* client = OwnAdClient::GetInstance();
    if (dialog->GetState() == OwnAdDialog::ANSWERED) {
        dialog->Finalize();
    }
    if (m_HasShowDialog) {
        if (client->GetState() == OwnAdClient::STATE_NONE) {
            m_HasShowDialog = false;
        }
        return;
    }
    if (client->GetState() == OwnAdClient::STATE_READY && m_titleScene != nullptr) {
        const OwnAdClient::AppInfo info = client->GetAppInfo();
        dialog->Initialize(info.title, info.description, info.texture, info.url);
        dialog->Show(m_titleScene);
        m_HasShowDialog = true;
        client->ShownDialog();
    }
}
