package net.youmi.overseas.android;

import android.content.Context;
import java.util.ArrayList;
import java.util.List;

/** Stands in for the Youmi offerwall library: records what the game asks of it. */
public final class YoumiOffersWallSdk {
    private static final YoumiOffersWallSdk INSTANCE = new YoumiOffersWallSdk();
    private static final List<String> calls = new ArrayList<>();

    public static YoumiOffersWallSdk getInstance() {
        return INSTANCE;
    }

    public void init(Context context, String appId) {
        calls.add("init " + context + " " + appId);
    }

    public void startOffersWall(Context context, String userId) {
        calls.add("startOffersWall " + context + " " + userId);
    }

    public static String[] calls() {
        return calls.toArray(new String[0]);
    }

    @Override
    public String toString() {
        return "net.youmi.overseas.android.YoumiOffersWallSdk@standin";
    }
}
