import { useCallback, useState } from 'react';
import { useApp } from '../state/AppStore';
import { LoginScreen } from '../pages/signin/LoginScreen';
import { AppFrame } from './AppFrame';
import { SplashScreen } from './SplashScreen';

/** The splash at every start, then the frame for a signed-in user and the sign-in screen otherwise. */
export function AppGate() {
  const { user } = useApp();
  const [splash, setSplash] = useState(true);
  const hideSplash = useCallback(() => setSplash(false), []);
  if (splash) return <SplashScreen onDone={hideSplash} />;
  return user ? <AppFrame /> : <LoginScreen />;
}
