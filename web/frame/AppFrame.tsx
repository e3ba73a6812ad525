import { useCallback } from 'react';
import { postLogout } from '../api/auth';
import { UpdateBadge } from '../pages/update/UpdateBadge';
import { UpdateNotice } from '../pages/update/UpdateNotice';
import { useUpdateClient } from '../pages/update/useUpdateClient';
import { useApp } from '../state/AppStore';
import { useFrameNavigation } from './AppFrameNavigation';
import { AppFramePage } from './AppFramePages';
import { AppFrameSidebar, SignOutButton } from './AppFrameSidebar';
import { AppFrameTopBar } from './AppFrameTopBar';
import { FailureBoundary } from './FailureBoundary';
import { pageTitle } from './nav';

/** The signed-in user's screen: navigation, top bar and one page at a time. */
export function AppFrame() {
  const { user, logout } = useApp();
  const { page, setPage, callbacks } = useFrameNavigation(user?.role);
  const update = useUpdateClient();

  const signOut = useCallback(() => {
    // The platform is told without waiting; the user is signed out here at once.
    postLogout().catch(() => undefined);
    logout();
  }, [logout]);

  if (!user) return null;
  // What the badge and the notice show, while an update has been found.
  const updateProps = update.found && {
    ...update.found,
    busy: update.busy,
    progress: update.progress,
    onInstall: update.install,
  };
  return (
    <div className="app-frame">
      <div className="app-shell">
        <aside className="app-sidebar">
          <FailureBoundary failureText="侧栏暂时无法显示" actions={<SignOutButton onSignOut={signOut} />}>
            <AppFrameSidebar user={user} page={page} onSelect={setPage} onSignOut={signOut} />
          </FailureBoundary>
        </aside>
        <div className="app-main">
          <header className="app-topbar">
            <FailureBoundary failureText="顶栏暂时无法显示">
              <AppFrameTopBar
                title={pageTitle(page)}
                user={user}
                updateBadge={updateProps && <UpdateBadge {...updateProps} />}
              />
            </FailureBoundary>
          </header>
          {updateProps && <UpdateNotice {...updateProps} note={update.note} onClose={update.dismiss} />}
          <main className="app-content">
            <FailureBoundary key={page} failureText="这个页面暂时无法显示">
              <AppFramePage page={page} callbacks={callbacks} />
            </FailureBoundary>
          </main>
        </div>
      </div>
    </div>
  );
}
