import { AppProvider } from '../state/AppStore';
import { AppGate } from './AppGate';
import { FailureBoundary } from './FailureBoundary';

export function AppRoot() {
  return (
    <AppProvider>
      <FailureBoundary failureText="窗口内容暂时无法显示">
        <AppGate />
      </FailureBoundary>
    </AppProvider>
  );
}
