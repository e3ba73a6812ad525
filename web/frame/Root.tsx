import { AppProvider } from '../state/AppStore';
import { AppGate } from './AppGate';

export function AppRoot() {
  return (
    <AppProvider>
      <AppGate />
    </AppProvider>
  );
}
