// Loads the interstitial bridge into a real JVM and calls it three ways: with an activity
// class that has the static method, with one that has not, and with a class that does not
// exist. The bridge must call the first, and clear the pending exception of the other two.
public class InterstitialProbe {
    static int calls = 0;

    public static void showInterstitial() {
        calls++;
    }

    static native void request(String activityClassPath);

    public static void main(String[] args) {
        System.load(args[0]);
        request("InterstitialProbe");
        System.out.println("calls=" + calls);
        request("NoInterstitial");
        System.out.println("after missing method calls=" + calls);
        request("no/such/Activity");
        System.out.println("after missing class calls=" + calls);
    }
}

class NoInterstitial {
}
