/*
 * Chooses between the review request and the offer, and moves the chosen one along by polling
 * states once a frame. RequestOwnAd must run before Initialize, because both judge the launch
 * count that it raises. ObserveOwnAdDialg then links OwnAdClient, which reports a ready picture,
 * with OwnAdDialog, which reports the answer.
 */
#include "promo/OwnAdHelper.h"

#include "promo/OwnAdClient.h"
#include "promo/OwnAdDialog.h"
#include "promo/StoreReview.h"

bool OwnAdHelper::m_HasShowDialog = false;

OwnAdHelper* OwnAdHelper::GetInstance() {
    static OwnAdHelper* instance = new OwnAdHelper();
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
    m_reviewWaiting = m_reviewHelper.ShouldRequest(m_launchCounter.GetLaunchCount());
}

// An answered offer no longer counts as open, even before Finalize has removed it.
bool OwnAdHelper::IsDialogOpen() const {
    return StoreReview::m_AndroidStoreReviewDialog.GetState() == AndroidStoreReviewDialog::OPEN ||
           OwnAdDialog::GetInstance()->GetState() == OwnAdDialog::SHOWN;
}

void OwnAdHelper::ObserveOwnAdDialg(bool titleQuestionOpen) {
    OwnAdDialog* dialog = OwnAdDialog::GetInstance();
    OwnAdClient* client = OwnAdClient::GetInstance();
    // Done before the early returns, so an answered offer is removed even while the title has its
    // own question open.
    if (dialog->GetState() == OwnAdDialog::ANSWERED) {
        dialog->Finalize();
    }
    if (titleQuestionOpen || m_titleScene == nullptr) {
        return;
    }
    if (m_reviewWaiting) {
        // Cleared first, so the review is shown once for each Initialize that found it due.
        m_reviewWaiting = false;
        StoreReview::m_AndroidStoreReviewDialog.SetParent(m_titleScene);
        StoreReview::Show();
        m_reviewHelper.DoneReview();
        return;
    }
    // Holds back a second display until the client is back at STATE_NONE, as after its Initialize
    // or Reset.
    if (m_HasShowDialog) {
        if (client->GetState() == OwnAdClient::STATE_NONE) {
            m_HasShowDialog = false;
        }
        return;
    }
    if (client->GetState() == OwnAdClient::STATE_READY && !IsDialogOpen()) {
        const OwnAdClient::AppInfo info = client->GetAppInfo();
        dialog->Initialize(info.title, info.description, info.texture, info.url);
        dialog->Show(m_titleScene);
        m_HasShowDialog = true;
        // Moves the client on from STATE_READY and stores the display time for the next decision.
        client->ShownDialog();
    }
}
