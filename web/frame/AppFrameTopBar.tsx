import type { ReactNode } from 'react';
import { cutText } from '../lib/cutText';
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

/** The top bar's content: the page title on the left, the versions and the user on the right. */
export function AppFrameTopBar({ title, user, updateBadge }: AppFrameTopBarProps) {
  const phone = maskPhone(user.phone);
  return (
    <>
      <div className="topbar-title">
        <h1>{title}</h1>
        <div className="dim">{SLOGAN}</div>
      </div>
      <div className="topbar-user">
        {updateBadge}
        <VersionBadge version={APP_VERSION} />
        <div className="user-avatar">{Array.from(user.name.slice(0, 2))[0] ?? ''}</div>
        <div className="topbar-user-text">
          <b className="cut" title={user.name}>
            {cutText(user.name)}
          </b>
          <div className="dim cut" title={phone}>
            {cutText(phone)}
          </div>
        </div>
      </div>
    </>
  );
}
