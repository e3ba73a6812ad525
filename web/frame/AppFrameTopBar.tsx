import type { ReactNode } from 'react';
import { APP_VERSION } from './version';
import { VersionBadge } from '../pages/update/VersionBadge';
import type { User } from '../state/types';
import { maskPhone } from './AppFramePhone';

const SLOGAN = '人与智能体协同经营，越用越聪明的组织';

interface AppFrameTopBarProps {
  title: string;
  user: User;
  /** The update badge while an update has been found. */
  updateBadge?: ReactNode;
}

export function AppFrameTopBar({ title, user, updateBadge }: AppFrameTopBarProps) {
  return (
    <header className="app-topbar">
      <div className="topbar-title">
        <h1>{title}</h1>
        <div className="dim">{SLOGAN}</div>
      </div>
      <div className="topbar-user">
        {updateBadge}
        <VersionBadge version={APP_VERSION} />
        <div className="user-avatar">{Array.from(user.name ?? '')[0] ?? ''}</div>
        <div>
          <b>{user.name}</b>
          <div className="dim">{maskPhone(user.phone ?? '')}</div>
        </div>
      </div>
    </header>
  );
}
